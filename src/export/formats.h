// The output forms of a report, one table entry each: the word that names
// it (`calgen --format WORD`), the line the usage text and the manual give
// it, what it is made from, and the function that renders it. The command
// line's parser and usage text, the output file's handling and the
// rendering all read this table; to add a form, add its entry and its
// renderer (and its item in man/calgen.1 and the README, which a test
// holds to the table).
//
// The first entry is the printer stream itself: the report channel writes
// it straight to the output file, and it is the only form a printer port
// takes. The forms of the report's pages are written beside it as the
// channel writes each line; the forms of the ticklers are written from the
// gathered list an event at a time. None holds the whole output.
//
// A form may also have a wall calendar (a month a page, the ticklers in
// their days), made from the gathered months; a form may have only that.
#pragma once

#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/ics.h"
#include "export/pagesink.h"
#include "export/paper.h"
#include "export/wallmodel.h"

namespace exports {

// What a form is made from.
enum class FormSource {
  stream,    // the report's printer stream: the bytes of a capture file
  pages,     // the report's pages, handed over as the report channel writes them
  ticklers,  // the gathered ticklers, as calendar events
  wall,      // the gathered ticklers, as the wall calendar's months
};

// The report as it prints, or the wall calendar.
enum class FormLayout { report, wall };

// What a renderer may need besides its source: the page set-up, the
// document's title, the time zone and the moment; for a form of ticklers,
// the events; for a wall calendar, its months.
struct FormInput {
  EventSource events;           // FormSource::ticklers, in the report's order
  std::vector<WallMonth> wall;  // FormSource::wall, month by month
  bool portrait = false;        // the wall calendar's pages upright
  int width = 132;              // the wall calendar's text grid, in columns
  int margin = 0;               // the header's left margin (one below 0 counts as 0)
  int pagelen = 0;              // the header's page length; below 3 the report is one endless page
  Paper paper = paper_a4;
  std::string title;      // the document's title
  std::string tzid;       // the local time zone's Olson name, for times
  std::time_t stamp = 0;  // the moment of the export
};

// FormSource::pages: the writer the report's pages are handed to, which
// writes the form to `out` as they come.
using PagesRenderer = std::unique_ptr<FormPages> (*)(const FormInput& in, ByteSink out);
// FormSource::ticklers and FormSource::wall: the form of the gathered
// events or months written to `out`; false (errno set) when it could not
// be (EINVAL: there is nothing to render).
using TicklersRenderer = bool (*)(const FormInput& in, const ByteSink& out);

struct OutputForm {
  std::string_view name;  // lower case, as --format takes it
  std::string_view help;  // at most 46 characters, no full stop
  FormSource source;      // the report layout's source
  PagesRenderer pages;        // set for FormSource::pages only
  TicklersRenderer ticklers;  // set for FormSource::ticklers only
  std::string_view wallhelp;   // as help, for the wall layout, at most 40 characters
  TicklersRenderer wallrender;  // made from FormSource::wall; null when the form has no wall calendar
};

// The form's source in a layout.
FormSource formsource(const OutputForm& form, FormLayout layout);
// Whether the form can be made in the layout at all.
bool formin(const OutputForm& form, FormLayout layout);

// Every form, the printer stream first.
std::span<const OutputForm> outputforms();
// The printer stream itself: what the report writes when no form is asked.
const OutputForm& defaultform();
// The form named exactly so (lower case), or null.
const OutputForm* outputform(std::string_view name);

}  // namespace exports
