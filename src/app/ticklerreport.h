// The tickler report behind the main menu's "Monthly calendar" and
// "Today's ticklers": the questions, the destination, gathering, then one
// entry per tickler under the page header, and the total.
#pragma once

#include "app/gather.h"

// The menu handler: asks the options and prints the report for the mode.
void tickleroptions(GatherMode mode);
// Prints the gathered list on the open report channel (after rptbegin),
// releases it, ends the report, says how it went on the message line and
// waits for a key.
void ticklerreport();
// The report without its dialog and without any key wait, for a run that
// is not interactive: gathers for the mode, begins the report on the open
// destination (rptopen), prints the page headers, every entry and the
// total, and ends it (rptfinish). What went wrong is then in
// gatherfaults() and rptfaulttext().
void ticklerprint(GatherMode mode);
