// Changing a record file: adding a record with its keys, rewriting the
// current record and moving the keys that changed, deleting it.
#pragma once

#include <array>

#include "btree/format.h"

// The order in which btAdd and btWrite visit the indices: the unique ones
// other than the current one, then the others that allow duplicates, the
// current index last, so a clash shows before any duplicates index is touched.
struct IndexOrder {
  std::array<int, bt::maxindices> index{};
  int count = 0;
};
IndexOrder btIndexOrder(int entry);

// 1 added and current; 0 no record could be taken or a key clashed (nothing
// changed: a clash is found before a record is taken); -1 bad handle or the
// record could not be written.
int btAdd(int handle, const void* record);
// 1 rewritten; 0 no current record; -1 failure (every index as it was).
int btWrite(int handle, const void* record);
// 1 deleted, the next record by the current index current; 0 no current
// record; -1 bad handle, an index without the record's key, or a failed
// deletion (the record and its keys kept).
int btDelete(int handle);
