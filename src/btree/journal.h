// Undo for one change of one index: the nodes it overwrites are kept as
// they were, so that a change that fails half-way (a node that cannot be
// read or written back) leaves the tree as it found it.
#pragma once

#include <cstdint>

#include "btree/format.h"

// Starts keeping the index file in `slot`: its header now, its nodes before they change.
void journalBegin(int slot);
// Before node n changes: keeps its contents (given, or read from the file
// when null). False when they cannot be had; the change must not go on.
bool journalKeep(int slot, RecNo n, const std::uint8_t* contents);
// Node n was taken past the end of the file.
void journalFresh(int slot, RecNo n);
// Ends the change: keeps it, or puts the header and every kept node back;
// nodes taken past the end go onto the free list, so the file stays whole.
void journalEnd(bool keep);
void journalReset();
