// The report in the forms of `--format` (the table in export/formats.h):
// the command line runs the report with a form of its pages listening to
// the report channel, or only gathers the ticklers for a form made from
// them, and writes the form here.
#pragma once

#include <memory>

#include "app/answers.h"
#include "export/formats.h"

// What the forms are made from for a report of these answers: the header's
// page length and left margin, the locale's paper, the report's title, the
// local zone and the time now; for a form of the gathered ticklers, their
// events from tickhead (before the report releases the list), the UIDs
// marked with the current directory.
exports::FormInput forminput(const exports::OutputForm& form, const ReportAnswers& answers);

// A form of the report's pages, writing to `out`: from now on the report
// channel hands it the device's pages, until reportpagesend.
std::unique_ptr<exports::FormPages> reportpagesbegin(const exports::OutputForm& form, const ReportAnswers& answers,
                                                     exports::ByteSink out);
// The channel lets go of the form and the form's document ends: 1 made, 0
// not (errno says why: EINVAL for a PDF of nothing printed).
int reportpagesend(exports::FormPages& pages);
// The form of the gathered ticklers written to `out`: 1 made, 0 not (errno).
int reportticklers(const exports::OutputForm& form, const ReportAnswers& answers, const exports::ByteSink& out);
