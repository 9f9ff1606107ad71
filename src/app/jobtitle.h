// The title a printed report carries ("CALENDAR GENERATOR - DECEMBER 2026").
#pragma once

#include <string>

#include "app/gather.h"

// For the month the report holds: the chosen one, or today's.
std::string reporttitle(GatherMode mode);
// Hands the title to the printer destination for the next job.
void reportjobtitle(GatherMode mode);
