/*
 * Holds the header and the earlier contents of nodes that one change touches, so that the change
 * can be taken back. journalBegin copies the header, cachePutNode calls journalKeep before it
 * hands out a buffer, and journalEnd either forgets the copies or writes them back through the
 * same cache. There is one shared journal, and a new journalBegin discards what it held.
 */
#include "btree/journal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "btree/fileheader.h"
#include "btree/nodecache.h"
#include "btree/records.h"

using namespace bt::detail;

namespace {

struct Kept {
  RecNo n = 0;
  std::array<std::uint8_t, bt::maxnode> bytes{};
};

// The few nodes one change touches, in flat lists whose room is kept from
// one change to the next: a change costs no allocation.
struct Journal {
  bool active = false;
  int slot = -1;
  BtFileHeader header;
  std::vector<Kept> kept;
  std::vector<RecNo> fresh;

  void clear() {
    active = false;
    slot = -1;
    kept.clear();
    fresh.clear();
  }
};

Journal journal;

// False for a node already recorded, so a second write in the same change cannot replace the kept
// original with half-changed bytes.
bool watching(int slot, RecNo n) {
  if (!journal.active || slot != journal.slot) return false;
  for (const Kept& k : journal.kept)
    if (k.n == n) return false;
  return std::find(journal.fresh.begin(), journal.fresh.end(), n) == journal.fresh.end();
}

void rollback() {
  int slot = journal.slot;
  BtFileHeader& h = lioHeader(slot);
  h = journal.header;
  std::sort(journal.kept.begin(), journal.kept.end(), [](const Kept& a, const Kept& b) { return a.n < b.n; });
  for (const Kept& k : journal.kept)
    if (std::uint8_t* buf = cachePut(slot, k.n)) std::memcpy(buf, k.bytes.data(), static_cast<std::size_t>(h.recsize));
  std::sort(journal.fresh.begin(), journal.fresh.end());
  // Each node links to the head before it: with 7 and 9 fresh and an old head of 4, 7 points to 4,
  // 9 points to 7, and 9 becomes the head.
  for (RecNo n : journal.fresh) {
    std::uint8_t* buf = cachePut(slot, n);
    if (!buf) continue;
    std::memset(buf, 0, static_cast<std::size_t>(h.recsize));
    std::memcpy(buf, bt::delmark, sizeof bt::delmark);
    le::put32(buf + 5, h.freehead);
    h.freehead = static_cast<std::uint32_t>(n);
  }
}

}  // namespace

void journalBegin(int slot) {
  journal.clear();
  journal.active = lioValid(slot);
  journal.slot = slot;
  journal.header = lioHeader(slot);
}

bool journalKeep(int slot, RecNo n, const std::uint8_t* contents) {
  if (!watching(slot, n)) return true;
  const auto size = static_cast<std::size_t>(lioHeader(slot).recsize);
  if (!contents && static_cast<std::uint32_t>(n) > lioDiskRecords(slot)) {
    journal.fresh.push_back(n);
    return true;
  }
  Kept& k = journal.kept.emplace_back();
  k.n = n;
  if (contents) {
    std::memcpy(k.bytes.data(), contents, size);
  } else if (lioRead(slot, n, k.bytes.data()) == 0) {
    // Without this, a rollback would write the unread entry over the node.
    journal.kept.pop_back();
    return false;
  }
  return true;
}

void journalFresh(int slot, RecNo n) {
  if (watching(slot, n)) journal.fresh.push_back(n);
}

void journalEnd(bool keep) {
  bool undo = journal.active && !keep;
  // Cleared before the rollback, whose cachePut calls then record nothing.
  journal.active = false;
  if (undo) rollback();
  journal.clear();
}

void journalReset() { journal.clear(); }
