#include "btree/nodecache.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/check.h"
#include "btree/journal.h"
#include "btree/records.h"

namespace {

struct CacheSlot {
  int owner = 0;
  RecNo node = 0;  // 0: empty
  bool dirty = false;
  bool sound = false;  // checked as a node since the buffer last changed
  int frame = 0;       // the buffer it holds the node in
};

using Frame = std::array<std::uint8_t, bt::maxnode>;

// Owner and node of a cache slot in one word.
std::uint64_t tagof(int owner, RecNo node) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(owner)) << 32 | static_cast<std::uint32_t>(node);
}

struct Cache {
  std::array<CacheSlot, cacheslots> slots;
  // Each slot's tagof(owner, node), side by side: a look-up reads one line.
  std::array<std::uint64_t, cacheslots> tags{};
  // Each slot's use counter at its last use (0: empty), beside the tags.
  // 64 bits: the counter never wraps, so the lowest stamp is always the
  // least recently used slot.
  std::array<std::uint64_t, cacheslots> stamps{};
  std::uint64_t counter = 1;
  // One buffer more than slots: a node is read into the spare one, which
  // it then swaps with its slot's, so that a failed read leaves the slot
  // as it was.
  std::array<Frame, cacheslots + 1> frames{};
  int spare = cacheslots;

  Cache() {
    for (int i = 0; i < cacheslots; ++i) slots[static_cast<std::size_t>(i)].frame = i;
  }
};

Cache cache;

// What the header promises and the look-ups rely on: the filled slots come
// first; each slot's tag and stamp say what it holds (tag and stamp 0 when
// empty, a stamp below the counter when filled); and the slots and the
// spare hold six different buffers.
bool slotsinorder() {
  bool emptyseen = false;
  std::array<bool, cacheslots + 1> framed{};
  framed[static_cast<std::size_t>(cache.spare)] = true;
  for (std::size_t i = 0; i < cacheslots; ++i) {
    const CacheSlot& c = cache.slots[i];
    const bool filled = c.node != 0;
    if (filled && emptyseen) return false;
    if (!filled && c.dirty) return false;
    emptyseen = emptyseen || !filled;
    if (cache.tags[i] != (filled ? tagof(c.owner, c.node) : 0)) return false;
    if (filled ? cache.stamps[i] == 0 || cache.stamps[i] >= cache.counter : cache.stamps[i] != 0) return false;
    if (c.frame < 0 || c.frame > cacheslots || framed[static_cast<std::size_t>(c.frame)]) return false;
    framed[static_cast<std::size_t>(c.frame)] = true;
  }
  return true;
}

std::uint8_t* buffer(const CacheSlot& c) { return cache.frames[static_cast<std::size_t>(c.frame)].data(); }

// Empties a slot; it keeps its buffer.
void empty(CacheSlot& c) { c = CacheSlot{0, 0, false, false, c.frame}; }

void tick(const CacheSlot& c) { cache.stamps[static_cast<std::size_t>(&c - cache.slots.data())] = cache.counter++; }

struct Lookup {
  int hit = -1;
  int victim = 0;
};

Lookup lookup(int slot, RecNo n) {
  CALGEN_CHECK(slotsinorder());  // as the last operation left them
  Lookup l;
  // A hit first, in a loop that does nothing else: most look-ups hit.
  const std::uint64_t tag = tagof(slot, n);
  for (int i = 0; i < cacheslots; ++i)
    if (cache.tags[i] == tag) {
      l.hit = i;
      return l;
    }
  // The first slot with the lowest stamp: the first empty one if any
  // (filled slots come first), else the least recently used.
  for (int i = 1; i < cacheslots; ++i)
    if (cache.stamps[i] < cache.stamps[l.victim]) l.victim = i;
  return l;
}

bool writeback(CacheSlot& c) {
  if (!c.dirty || c.node == 0) return true;
  if (lioWrite(c.owner, c.node, buffer(c)) == 0) return false;
  c.dirty = false;
  return true;
}

bool nodeok(int slot, RecNo n) {
  return lioValid(slot) && n >= 1 && n <= bt::maxrecno && lioHeader(slot).recsize <= bt::maxnode;
}

// The slot for node n as `l` found it, filled from the file when `read`;
// nullptr on failure.
CacheSlot* take(int slot, RecNo n, const Lookup& l, bool read) {
  if (l.hit >= 0) {
    CacheSlot& c = cache.slots[l.hit];
    tick(c);
    return &c;
  }
  CacheSlot& c = cache.slots[l.victim];
  // The node comes from memory while the victim goes back.
  if (read && c.dirty && lioBeyondCaches(slot)) lioPrefetch(slot, n);
  if (!writeback(c)) return nullptr;
  // Read aside first: a failed read leaves the victim as it was (now clean),
  // so no empty slot opens up between filled ones.
  if (read) {
    if (lioRead(slot, n, cache.frames[static_cast<std::size_t>(cache.spare)].data()) == 0) return nullptr;
    std::swap(c.frame, cache.spare);
  }
  c.owner = slot;
  c.node = n;
  cache.tags[static_cast<std::size_t>(&c - cache.slots.data())] = tagof(slot, n);
  c.dirty = false;
  c.sound = false;
  tick(c);
  return &c;
}

CacheSlot* take(int slot, RecNo n, bool read) {
  return nodeok(slot, n) ? take(slot, n, lookup(slot, n), read) : nullptr;
}

}  // namespace

std::uint8_t* cacheGet(int slot, RecNo n) {
  CacheSlot* c = take(slot, n, true);
  return c ? buffer(*c) : nullptr;
}

std::uint8_t* cacheGetNode(int slot, RecNo n, bool*& sound) {
  CacheSlot* c = take(slot, n, true);
  if (!c) return nullptr;
  sound = &c->sound;
  return buffer(*c);
}

std::uint8_t* cachePutNode(int slot, RecNo n, bool*& sound) {
  if (!nodeok(slot, n) || lioReadOnly(slot)) return nullptr;
  Lookup l = lookup(slot, n);
  if (!journalKeep(slot, n, l.hit >= 0 ? buffer(cache.slots[l.hit]) : nullptr)) return nullptr;
  CacheSlot* c = take(slot, n, l, false);
  if (!c) return nullptr;
  c->dirty = true;
  c->sound = false;
  sound = &c->sound;
  return buffer(*c);
}

std::uint8_t* cachePut(int slot, RecNo n) {
  bool* sound = nullptr;
  return cachePutNode(slot, n, sound);
}

int cacheFlush() {
  for (CacheSlot& c : cache.slots)
    if (!writeback(c)) return -1;
  for (CacheSlot& c : cache.slots) empty(c);
  cache.tags.fill(0);
  cache.stamps.fill(0);
  cache.counter = 1;
  CALGEN_CHECK(slotsinorder());
  return 0;
}

int cachePeek(int slot, RecNo n, std::uint8_t* out) {
  if (!nodeok(slot, n)) return 0;
  for (const CacheSlot& c : cache.slots)
    if (c.node == n && c.owner == slot) {
      std::memcpy(out, buffer(c), static_cast<std::size_t>(lioHeader(slot).recsize));
      return 1;
    }
  return lioRead(slot, n, out) ? 1 : 0;
}

const std::uint8_t* cacheHeld(int slot, RecNo n) {
  const std::uint64_t tag = tagof(slot, n);
  for (std::size_t i = 0; i < cacheslots; ++i)
    if (cache.tags[i] == tag && cache.slots[i].sound) return buffer(cache.slots[i]);
  return nullptr;
}

void cacheDrop(int slot) {
  // Keep the filled slots first: move the survivors down, the emptied
  // slots (with their buffers) after them.
  std::array<CacheSlot, cacheslots> kept{};
  std::array<std::uint64_t, cacheslots> stamps{};
  int k = 0;
  for (int i = 0; i < cacheslots; ++i)
    if (cache.slots[i].node != 0 && cache.slots[i].owner != slot) {
      stamps[k] = cache.stamps[i];
      kept[k++] = cache.slots[i];
    }
  for (int i = 0; i < cacheslots; ++i)
    if (cache.slots[i].node == 0 || cache.slots[i].owner == slot) {
      kept[k] = cache.slots[i];
      empty(kept[k++]);
    }
  cache.slots = kept;
  cache.stamps = stamps;
  for (int i = 0; i < cacheslots; ++i) cache.tags[i] = tagof(kept[i].owner, kept[i].node);
  CALGEN_CHECK(slotsinorder());
}

void cacheReset() { cache = Cache{}; }

std::vector<CachedNode> cacheOrder() {
  std::vector<std::size_t> filled;
  for (std::size_t i = 0; i < cacheslots; ++i)
    if (cache.slots[i].node != 0) filled.push_back(i);
  std::sort(filled.begin(), filled.end(), [](std::size_t a, std::size_t b) { return cache.stamps[a] < cache.stamps[b]; });
  std::vector<CachedNode> order;
  for (std::size_t i : filled) order.push_back({cache.slots[i].owner, cache.slots[i].node, cache.slots[i].dirty});
  return order;
}
