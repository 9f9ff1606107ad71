// The report in the forms of `--format` (the table in export/formats.h):
// the command line runs the report into its printer stream (or only
// gathers the ticklers, for a form made from them) and renders it here.
#pragma once

#include <string>
#include <string_view>

#include "app/answers.h"
#include "export/formats.h"

// What the forms are made from for a report of these answers: the printer
// stream `capture`, or for a form of the gathered ticklers the list from
// tickhead (before the report releases it); the header's page length and
// left margin, the locale's paper, the report's title, the local zone and
// the time now.
exports::FormInput forminput(const exports::OutputForm& form, std::string_view capture, const ReportAnswers& answers);
// The form rendered into `out`: 1 made, 0 not (errno says why: EINVAL for
// a PDF of nothing printed).
int reportrender(const exports::OutputForm& form, std::string_view capture, const ReportAnswers& answers,
                 std::string& out);
