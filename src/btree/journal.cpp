#include "btree/journal.h"

#include <array>
#include <cstring>
#include <map>
#include <set>

#include "btree/fileheader.h"
#include "btree/nodecache.h"
#include "btree/records.h"

using namespace bt::detail;

namespace {

struct Journal {
  bool active = false;
  int slot = -1;
  BtFileHeader header;
  std::map<RecNo, std::array<std::uint8_t, bt::maxnode>> kept;
  std::set<RecNo> fresh;
};

Journal journal;

bool watching(int slot, RecNo n) {
  return journal.active && slot == journal.slot && !journal.kept.count(n) && !journal.fresh.count(n);
}

void rollback() {
  int slot = journal.slot;
  BtFileHeader& h = lioHeader(slot);
  h = journal.header;
  for (const auto& [n, bytes] : journal.kept)
    if (std::uint8_t* buf = cachePut(slot, n)) std::memcpy(buf, bytes.data(), static_cast<std::size_t>(h.recsize));
  for (RecNo n : journal.fresh) {
    std::uint8_t* buf = cachePut(slot, n);
    if (!buf) continue;
    std::memset(buf, 0, static_cast<std::size_t>(h.recsize));
    std::memcpy(buf, bt::delmark, sizeof bt::delmark);
    put32(buf + 5, h.freehead);
    h.freehead = static_cast<std::uint32_t>(n);
  }
}

}  // namespace

void journalBegin(int slot) {
  journal = Journal{};
  journal.active = lioValid(slot);
  journal.slot = slot;
  journal.header = lioHeader(slot);
}

bool journalKeep(int slot, RecNo n, const std::uint8_t* contents) {
  if (!watching(slot, n)) return true;
  std::array<std::uint8_t, bt::maxnode> bytes{};
  if (contents) {
    std::memcpy(bytes.data(), contents, static_cast<std::size_t>(lioHeader(slot).recsize));
  } else if (static_cast<std::uint32_t>(n) > lioDiskRecords(slot)) {
    journal.fresh.insert(n);
    return true;
  } else if (lioRead(slot, n, bytes.data()) == 0) {
    return false;
  }
  journal.kept[n] = bytes;
  return true;
}

void journalFresh(int slot, RecNo n) {
  if (watching(slot, n)) journal.fresh.insert(n);
}

void journalEnd(bool keep) {
  bool undo = journal.active && !keep;
  journal.active = false;
  if (undo) rollback();
  journal = Journal{};
}

void journalReset() { journal = Journal{}; }
