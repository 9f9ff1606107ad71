// The wall calendar's months filled from what gathering finds: for each
// month from the answers' one on, its ticklers day by day in the report's
// order with the header's special days, today, and the foot's texts.
#pragma once

#include <vector>

#include "app/answers.h"
#include "app/gather.h"
#include "export/wallmodel.h"

// The month of the answers from the gathered list (tickhead; the list is
// left as it is).
exports::WallMonth wallmonth(const ReportAnswers& answers);
// Gathers `months` months from the answers' month on, one after another,
// each into its wall month (the list released after each); the outcome
// holds every month's errors, the first fatal one first.
GatherOutcome gatherwall(const ReportAnswers& answers, int months, const GatherSink& sink,
                         std::vector<exports::WallMonth>& out);
