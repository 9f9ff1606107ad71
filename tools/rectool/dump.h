// The dump: everything a record file holds, as it lies on disk.
#pragma once

#include <cstdio>

#include "image.h"
#include "survey.h"

namespace rectool {

struct DumpOptions {
  int index = -1;       // only this index (-1 all)
  bool brief = false;   // headers and tree shape only, no keys or records
};

void dump(std::FILE* out, const RecordFileImage& file, const Survey& s, const DumpOptions& options);

}  // namespace rectool
