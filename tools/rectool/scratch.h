// The record manager's own check of a record file, run on a copy in a
// scratch directory: opening, the tree checker, btSize, and a walk of every
// index in key order.
#pragma once

#include <string>

#include "image.h"

namespace rectool {

// Empty when the manager finds the file sound, else what it reports.
std::string managercheck(const RecordFileImage& file);

}  // namespace rectool
