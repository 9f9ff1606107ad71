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
#pragma once

#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/ics.h"
#include "export/paper.h"

namespace exports {

// What a form is made from.
enum class FormSource {
  stream,    // the report's printer stream: the bytes of a capture file
  ticklers,  // the gathered ticklers, as calendar events
};

// Everything a renderer may need; the caller fills what the form's source
// names, and the page set-up.
struct FormInput {
  std::string_view stream;       // FormSource::stream
  std::vector<CalEvent> events;  // FormSource::ticklers, in the report's order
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
  FormSource source;
  FormRenderer render;
};

// Every form, the printer stream first.
std::span<const OutputForm> outputforms();
// The printer stream itself: what the report writes when no form is asked.
const OutputForm& defaultform();
// The form named exactly so (lower case), or null.
const OutputForm* outputform(std::string_view name);

}  // namespace exports
