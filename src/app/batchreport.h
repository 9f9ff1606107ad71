// The tickler report run from the command line: no screen, no keys, the
// answers given as options. It writes the same bytes as the interactive
// report to a capture file for the same answers.
#pragma once

#include "app/cmdline.h"

// Runs the report; the exit code: 0 done, 1 the start, the gathering or the
// output failed (each said on standard error), 2 a bad value.
int batchreport(const CmdLine& cmd);
