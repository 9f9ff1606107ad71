// The report in the forms of `--format`: the command line runs the report
// into its capture bytes (or gathers the ticklers) and calls one of these.
#pragma once

#include <string>
#include <string_view>

#include "app/gather.h"

enum class ReportFormat { text, utf8, pdf, ics };

// The format a name gives ("text", "utf8", "pdf", "ics"): false for any other.
bool reportformat(std::string_view name, ReportFormat& format);
// The name of a format, as reportformat takes it.
const char* formatname(ReportFormat format);
// The capture bytes of a report of these answers as text (unchanged), UTF-8 or
// PDF, laid out by the header's page length and left margin on the
// locale's paper, into `out`: 1 made, 0 not (errno says why: EINVAL for a
// PDF of nothing printed, and for ics, which is not a form of the capture).
int reportrender(ReportFormat format, std::string_view capture, const ReportAnswers& answers, std::string& out);
// The gathered ticklers (the list from tickhead, before the report
// releases it) as iCalendar text.
std::string ticklercalendar();
