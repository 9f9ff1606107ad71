// Deleting a key from one index: replacement by the predecessor, borrowing
// from a sibling and merging, shrinking the tree at the root.
#pragma once

#include <cstdint>

#include "btree/format.h"

// Record number of the deleted key; 0 when the key is not found or the index
// is empty; -1 on failure. With a key, that key is found and deleted; with
// none (nullptr), the cursor's key (curkey, suffix included).
RecNo lioDelete(int slot, const std::uint8_t* key);
// Whether the last lioDelete in the slot took its key from a leaf that kept
// enough keys and left the cursor on the path to it, curkey the deleted
// key (not on a key): lioNext then gives the key's successor, as a search
// for the deleted key followed by a step would. Else the cursor is cleared.
bool lioDeleteLeftCursor(int slot);
