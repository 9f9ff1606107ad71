// The node cache: five node buffers shared by all open index files, written
// back when their slot is reused or the cache is flushed.
//
// Slots are filled in order and emptied only all together, so the filled
// ones always come first. The least recently used slot is the victim.
#pragma once

#include <cstdint>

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
// Forgets every node of `slot`, changed or not (its file is gone).
void cacheDrop(int slot);
// A number that differs whenever the contents of the buffer a cacheGet or
// cachePut gave may have changed since; 0 for an empty slot's buffer.
std::uint64_t cacheVersion(const std::uint8_t* buffer);
void cacheReset();
