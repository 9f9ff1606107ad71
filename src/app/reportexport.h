// The report in the forms of `--format` (the table in export/formats.h):
// the command line runs the report into its printer stream (or only
// gathers the ticklers, for a form made from them) and renders it here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/answers.h"
#include "export/formats.h"

// What a run asks of its form beyond the answers: the layout, the paper
// (else the locale's), the wall calendar's page and width, and for the
// wall layout the months gathered.
struct FormChoice {
  exports::FormLayout layout = exports::FormLayout::report;
  std::optional<exports::Paper> paper;
  bool portrait = false;
  int width = 132;
  std::vector<exports::WallMonth> wall;
};

// What the forms are made from for a report of these answers: the printer
// stream `capture`, or for a form of the gathered ticklers the list from
// tickhead (before the report releases it), or the choice's wall months;
// the header's page length and left margin, the paper, the report's
// title, the local zone and the time now.
exports::FormInput forminput(const exports::OutputForm& form, std::string_view capture, const ReportAnswers& answers,
                             FormChoice choice = {});
// The form rendered into `out` in the choice's layout: 1 made, 0 not
// (errno says why: EINVAL for a PDF of nothing printed, or a form the
// layout does not have).
int reportrender(const exports::OutputForm& form, std::string_view capture, const ReportAnswers& answers,
                 std::string& out, FormChoice choice = {});
