// Reading ahead of a walk forward through an index: the records the next
// steps will give, asked of the data file while the step in hand is read.
//
// Records lie in the order they were added, not in key order, so every
// step of a walk reads from somewhere else in the file; a read from memory
// takes a few steps' time. A step asks for the records up to aheadsteps
// steps beyond it: those of its leaf, then the parent's next key's, then
// the next leaf's, looked at without being taken into the node cache.
#pragma once

#include <array>

#include "btree/keys.h"
#include "btree/nodeimage.h"
#include "btree/records.h"

inline constexpr int aheadsteps = 6;

// Records to be asked for now: at most the rest of a leaf short of the
// window, the parent's key and the next leaf's first aheadsteps.
struct Wanted {
  std::array<RecNo, 2 * aheadsteps> recs;
  int count = 0;
  void want(RecNo n) {
    if (count < static_cast<int>(recs.size())) recs[static_cast<std::size_t>(count++)] = n;
  }
};

// For a step forward onto entry pos of node n, given what the step before
// it left (`before`: zeros where it was no step forward): the records to
// ask for now, into `w`, and what the step leaves for the next.
StepAhead lioAheadOf(int slot, const KeyOrder& cmp, const NodeBytes& node, RecNo n, int pos,
                     const StepAhead& before, Wanted& w);

// Asks for the record of the key after the cursor's where the cursor's
// node, a leaf, is at hand in the node cache (looked at without being
// used): the record a deletion of the cursor's key makes current.
void lioPrefetchNext(int slot, int dataslot);
