// Deletions done in place in the node cache's buffers, without node images:
// a key taken from a leaf that keeps enough keys; a leaf that falls short
// and borrows from a sibling, or merges with it where its parent can spare
// a key; a key of an inner node replaced by its predecessor from a leaf
// that keeps enough keys. They read and store the same nodes in the same
// order as the general deletion and leave the same bytes, header and cursor.
#pragma once

#include <cstdint>

#include "btree/format.h"
#include "btree/keys.h"
#include "btree/remove.h"

struct InPlaceDeletion {
  RecNo result = 0;
  AfterDelete cursor = AfterDelete::cleared;
};

// Deletes the stored key `skey` from the index in `slot` (nkeys > 0):
// 1 done; -1 failure, every change taken back; 0 another case, given up
// with every change taken back after reading and storing only nodes the
// general deletion reads and stores first, in its order, and no more than
// the node cache holds, so that it finds the cache as it would have left it.
int deleteInPlace(int slot, const KeyOrder& order, const std::uint8_t* skey, InPlaceDeletion& out);

// Off, every deletion takes the general way (on at start): for comparing
// the two ways.
void setDeleteInPlace(bool on);
// Deletions in place that changed more than the key's own leaf, since the
// program started.
long inPlaceRepairs();
