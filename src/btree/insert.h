// Inserting a key into one index, splitting full nodes on the way back up
// and growing the tree at the root.
#pragma once

#include <cstdint>

#include "btree/format.h"

// n when inserted; in a unique index that holds the key already, the record
// number of that key (nothing inserted); -1 on failure. The cursor ends on
// the key.
RecNo lioInsert(int slot, const std::uint8_t* key, RecNo n);

namespace bt::detail {
// lioSearch in insert mode: inserts key for record n.
RecNo searchInsert(int slot, const std::uint8_t* key, RecNo n);
}  // namespace bt::detail
