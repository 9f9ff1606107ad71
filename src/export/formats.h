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
// takes. Every other form is made when the report is complete.
//
// A form may also have a wall calendar (a month a page, the ticklers in
// their days), made from the gathered months; a form may have only that.
#pragma once

#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/ics.h"
#include "export/paper.h"
#include "export/wallmodel.h"
#include "export/wallpdf.h"

namespace exports {

// What a form is made from.
enum class FormSource {
  stream,    // the report's printer stream: the bytes of a capture file
  ticklers,  // the gathered ticklers, as calendar events
  wall,      // the gathered ticklers, as the wall calendar's months
};

// The report as it prints, or the wall calendar.
enum class FormLayout { report, wall };

// Everything a renderer may need; the caller fills what the form's source
// names, and the page set-up.
struct FormInput {
  std::string_view stream;       // FormSource::stream
  std::vector<CalEvent> events;  // FormSource::ticklers, in the report's order
  std::vector<WallMonth> wall;   // FormSource::wall, month by month
  bool portrait = false;         // the wall calendar's pages upright
  int width = 132;               // the wall calendar's text grid, in columns
  int margin = 0;                // the header's left margin (one below 0 counts as 0)
  int pagelen = 0;               // printer lines per page; 0 or less: pages end at form feeds
  Paper paper = paper_a4;
  std::string title;             // the document's title
  std::string tzid;              // the local time zone's Olson name, for times
  std::time_t stamp = 0;         // the moment of the export
};

// Renders the input into `out`: false (errno set, EINVAL when there is
// nothing to render) when no document is made.
using FormRenderer = bool (*)(const FormInput& in, std::string& out);

struct OutputForm {
  std::string_view name;  // lower case, as --format takes it
  std::string_view help;  // at most 46 characters, no full stop
  FormSource source;      // the report layout's source
  FormRenderer render;    // the report layout's renderer; null when the form is a wall calendar only
  std::string_view wallhelp;  // as help, for the wall layout, at most 40 characters
  FormRenderer wallrender;    // made from FormSource::wall; null when the form has no wall calendar
};

// The form's source and renderer in a layout; a null renderer when it has
// none there.
FormSource formsource(const OutputForm& form, FormLayout layout);
FormRenderer formrenderer(const OutputForm& form, FormLayout layout);

// Every form, the printer stream first.
std::span<const OutputForm> outputforms();
// The printer stream itself: what the report writes when no form is asked.
const OutputForm& defaultform();
// The form named exactly so (lower case), or null.
const OutputForm* outputform(std::string_view name);

}  // namespace exports
