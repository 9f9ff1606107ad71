// The tickler report behind the main menu's "Monthly calendar" and
// "Today's ticklers": the questions, the destination, gathering, then one
// entry per tickler under the page header, and the total.
#pragma once

#include "app/gather.h"

// The menu handler: asks the options and prints the report for the mode.
void tickleroptions(GatherMode mode);
// What follows the questions, for the options set and the destination open
// (a run from the command line sets both itself): gathers, prints the
// report with its total and ends it, without the closing key.
void ticklerprint(GatherMode mode);
// Prints the gathered list on the open report channel (after rptbegin),
// releases it, ends the report and waits for a key.
void ticklerreport();
