// The report in the forms of `--format` (the table in export/formats.h):
// the command line runs the report with a form of its pages listening to
// the report channel, or only gathers the ticklers for a form made from
// them, and writes the form here.
#pragma once

#include <memory>
#include <optional>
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

// What the forms are made from for a report of these answers: the header's
// page length and left margin, the paper, the report's title, the local
// zone and the time now; for a form of the gathered ticklers, their events
// from tickhead (before the report releases the list), the UIDs marked
// with the current directory; for the wall layout, the choice's months.
exports::FormInput forminput(const exports::OutputForm& form, const ReportAnswers& answers, FormChoice choice = {});

// A form of the report's pages, writing to `out`: from now on the report
// channel hands it the device's pages, until reportpagesend.
std::unique_ptr<exports::FormPages> reportpagesbegin(const exports::OutputForm& form, const ReportAnswers& answers,
                                                     exports::ByteSink out, FormChoice choice = {});
// The channel lets go of the form and the form's document ends: 1 made, 0
// not (errno says why: EINVAL for a PDF of nothing printed).
int reportpagesend(exports::FormPages& pages);
// The form of the gathered ticklers, or in the wall layout of the choice's
// months, written to `out`: 1 made, 0 not (errno; EINVAL for a form the
// layout does not have).
int reportticklers(const exports::OutputForm& form, const ReportAnswers& answers, const exports::ByteSink& out,
                   FormChoice choice = {});
