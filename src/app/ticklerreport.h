// The tickler report behind the main menu's "Monthly calendar" and
// "Today's ticklers": the questions, the destination, gathering, then one
// entry per tickler under the page header, and the total.
#pragma once

#include <string>

#include "app/answers.h"
#include "app/gather.h"

// The menu handler: the answers from the month/year and database screens
// and the dialog, then the report for the mode. Empty, or the message of a
// fatal condition of gathering, with which the program must end (code 1).
std::string tickleroptions(GatherMode mode);
// The dialog: which ticklers and the three yes/no options into the
// answers, then the destination, which it opens: 1 ready to print, 0 back
// to the menu.
int askanswers(ReportAnswers& answers);
// Begins the report on the destination just opened (rptbegin), with the
// page header of the answers.
void ticklerbegin(const ReportAnswers& answers);
// Prints the gathered list on the open report channel (after
// ticklerbegin), releases it, ends the report, says how it went (with the
// gathering's errors) on the message line and waits for a key.
void ticklerreport(const ReportAnswers& answers, const GatherOutcome& gathered);
// The report without its dialog and without any key wait, for a run that
// is not interactive: gathers for the answers, begins the report on the
// open destination (rptopen), prints the page headers, every entry and
// the total, and ends it (rptfinish). What went wrong is then in the
// outcome and in rptfaulttext().
GatherOutcome ticklerprint(const ReportAnswers& answers, const GatherSink& sink);
