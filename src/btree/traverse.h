// Stepping through one index from its cursor.
//
// The cursor is found again in the node at the end of its path by comparing
// keys with curkey. Every real step must land on a key beyond curkey and a
// step at the end must find the cursor on the outermost key; a damaged tree
// that breaks either gives a failure, so a walk over any file ends.
#pragma once

#include <cstdint>

#include "btree/format.h"
#include "btree/readahead.h"

// Record number of the next (previous) key, copied to `out` (when given) without its
// suffix; at the end (start) the last (first) key's; 0 empty; -1 failure.
RecNo lioNext(int slot, std::uint8_t* out);
RecNo lioPrev(int slot, std::uint8_t* out);
// lioNext for a walk that reads the record of every key: the records the
// next steps will give, to be asked for now, into `wanted`.
RecNo lioNextAhead(int slot, std::uint8_t* out, Wanted& wanted);