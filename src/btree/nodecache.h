// The node cache: five node buffers shared by all open index files, written
// back when their slot is reused or the cache is flushed.
//
// Slots are filled in order and emptied only all together, so the filled
// ones always come first. The least recently used slot is the victim.
#pragma once

#include <cstdint>
#include <vector>

#include "btree/format.h"

inline constexpr int cacheslots = 5;

// The buffer holding node n of the index file in `slot`; nullptr on failure.
std::uint8_t* cacheGet(int slot, RecNo n);
// A buffer the caller fills whole with node n's new contents; nullptr on failure.
std::uint8_t* cachePut(int slot, RecNo n);
// Writes back every changed node and empties the cache; -1 at the first failure.
int cacheFlush();
// Copies node n as the manager sees it (the cache's copy when it has one)
// without touching the cache's order; 0 when it cannot be read.
int cachePeek(int slot, RecNo n, std::uint8_t* buffer);
// Node n's buffer when the cache holds it and it was found sound, without
// using it (the order stays as it is); nullptr otherwise.
const std::uint8_t* cacheHeld(int slot, RecNo n);
// Forgets every node of `slot`, changed or not (its file is gone).
void cacheDrop(int slot);
// cacheGet, and in `sound` the buffer's flag that its contents were found
// to be a sound node: cleared whenever they change, set by the reader that
// checked them, so that later readers need not check again.
std::uint8_t* cacheGetNode(int slot, RecNo n, bool*& sound);
// cachePut, and in `sound` the same flag, cleared: a writer that knows the
// new contents to be a sound node may set it.
std::uint8_t* cachePutNode(int slot, RecNo n, bool*& sound);
void cacheReset();

struct CachedNode {
  int owner = 0;
  RecNo node = 0;
  bool dirty = false;
  bool operator==(const CachedNode&) const = default;
};
// The filled slots, least recently used first: what decides which node
// goes next and when a changed one is written.
std::vector<CachedNode> cacheOrder();
