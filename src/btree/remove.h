// Deleting a key from one index: replacement by the predecessor, borrowing
// from a sibling and merging, shrinking the tree at the root.
#pragma once

#include <cstdint>

#include "btree/format.h"

// Record number of the deleted key; 0 when the key is not found or the index
// is empty; -1 on failure. With a key, that key is found and deleted; with
// none (nullptr), the cursor's key (curkey, suffix included).
RecNo lioDelete(int slot, const std::uint8_t* key);
// Where the last lioDelete in the slot left the cursor, for finding the
// deleted key's successor as a search for the deleted key would.
enum class AfterDelete {
  cleared,  // the cursor is cleared: a search finds it
  before,   // on the path to the leaf the key came out of, curkey the deleted
            // key (not on a key): lioNext gives the successor
  on,       // on the successor, in that leaf, as that lioNext would leave it
};
AfterDelete lioDeleteCursor(int slot);
