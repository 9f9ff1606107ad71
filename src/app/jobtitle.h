// The title a printed report's job carries in the spooler.
#pragma once

#include "app/gather.h"

// "CALENDAR GENERATOR - DECEMBER 2026": the month the report holds (the
// chosen one, or today's), handed to the printer destination.
void reportjobtitle(GatherMode mode);
