// The title a printed report carries ("CALENDAR GENERATOR - DECEMBER 2026").
#pragma once

#include <string>

#include "app/answers.h"

// For the month the report holds: the answers' one, or today's.
std::string reporttitle(const ReportAnswers& answers);
// Hands the title to the printer destination for the next job.
void reportjobtitle(const ReportAnswers& answers);
