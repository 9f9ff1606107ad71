// Reports of several months from the command line (--months): the answers
// month by month, and the outcomes of their gatherings as one.
#pragma once

#include "app/answers.h"
#include "app/gather.h"

// The answers for the month `k` months after theirs.
ReportAnswers monthafter(const ReportAnswers& answers, int k);
// The ticklers of `months` months from the answers' month on, gathered in
// one walk into one list.
GatherOutcome gathermonths(const ReportAnswers& answers, int months, const GatherSink& sink);
