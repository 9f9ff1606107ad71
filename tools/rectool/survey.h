// Every rule of the record-file format, judged on the files as they lie on
// disk: headers, the header record, free lists, each index's tree, the keys
// against the records they belong to, and the counts btSize compares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "tree.h"

namespace rectool {

struct IndexSurvey {
  FreeList free;
  Tree tree;
};

struct Survey {
  FreeList datafree;
  std::vector<IndexSurvey> index;  // one per descriptor read
  std::vector<std::string> faults;
  long size = -1;                  // what btSize gives, -1 when the files disagree
};

Survey survey(const RecordFileImage& file);

}  // namespace rectool
