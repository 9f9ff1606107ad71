#include "btree/position.h"

#include <array>
#include <cstring>

#include "btree/errors.h"
#include "btree/fsys.h"
#include "btree/records.h"
#include "btree/search.h"
#include "btree/traverse.h"

namespace {

using Key = std::array<std::uint8_t, bt::maxkeylen + 2>;

int indexslot(const FsysEntry& e) { return e.index[e.current]; }

// The record may be curbuf itself, which needs no copy, or overlap it, which memmove allows. It
// must hold a full record, since curbuf.size() bytes are taken.
void makecurrent(FsysEntry& e, RecNo n, const void* record) {
  e.currec = n;
  if (record != e.curbuf.data()) std::memmove(e.curbuf.data(), record, e.curbuf.size());
}

// Reads record n of the data file whole; false otherwise.
bool readrecord(const FsysEntry& e, RecNo n, void* record) {
  return n > 0 && lioRead(e.data, n, record) == lioHeader(e.data).recsize;
}

}  // namespace

int btFetch(int entry, RecNo n, void* record) {
  // entry counts from 0 and is not checked here, so the caller must have checked the handle.
  FsysEntry& e = fsys[entry];
  if (n <= 0) return btFail(0, "Search operation failed");
  if (!readrecord(e, n, record)) return btFail(-1, "");
  makecurrent(e, n, record);
  return 1;
}

namespace {

// btFind, the current index unique when its cursor already tells: `how`
// the cursor stands just before where the buffer's key would be (one step
// finds the first key not below it), or on that key already.
enum class Found { search, step, placed };

int find(int handle, void* record, Found how) {
  btBegin("btFind");
  if (!btCheck(handle - 1)) return -1;
  FsysEntry& e = fsys[handle - 1];
  // Only a search needs the search key.
  if (how == Found::search) btMakeKey(handle - 1, e.current, record);
  // Step and placed read the cursor after this call, so they depend on it leaving the cursor where
  // it stands.
  btClearCurrent(handle - 1);
  const int slot = indexslot(e);
  RecNo r = how == Found::placed ? lioCursorRecord(slot)
            : how == Found::step ? lioNext(slot, nullptr)
                                 : lioFindGE(slot, btKeyBuffer(), nullptr);
  if (r == 0) return btFail(0, "Search partial failed (?\?)");
  if (!readrecord(e, r, record)) return btFail(-1, "lioRead failed");
  makecurrent(e, r, record);
  return 1;
}

}  // namespace

int btFind(int handle, void* record) { return find(handle, record, Found::search); }

int btFindStepping(int handle, void* record) { return find(handle, record, Found::step); }

int btFindPlaced(int handle, void* record) { return find(handle, record, Found::placed); }

int btRead(int handle, void* record) {
  btBegin("btRead");
  if (!btCheck(handle - 1)) return -1;
  FsysEntry& e = fsys[handle - 1];
  RecNo kept = e.currec;
  btMakeKey(handle - 1, e.current, record);
  RecNo r = lioFind(indexslot(e), btKeyBuffer());
  if (r == 0) {
    // The search may have moved the cursor. btGoto puts it back on the kept record's key, or just
    // clears the current record when kept is 0.
    btGoto(handle, kept);
    return btFail(0, "");
  }
  if (!readrecord(e, r, record)) return btFail(-1, "lioRead failed");
  makecurrent(e, r, record);
  return 1;
}

namespace {

enum class Move { first, last, next, prev };

// Records lie in the order they were added, not in key order: a walk reads
// from all over the data file. Where the file is small it stays in the
// processor's caches, and asking for records ahead costs more than it saves.
bool aheadpays(const FsysEntry& e) {
  constexpr std::int64_t cached = std::int64_t{1} << 20;
  return static_cast<std::int64_t>(lioDiskRecords(e.data)) * lioHeader(e.data).recsize > cached;
}

// A step forward that asks for the coming records while this one is read.
RecNo nextahead(const FsysEntry& e, int slot) {
  Wanted wanted;
  const RecNo r = lioNextAhead(slot, nullptr, wanted);
  for (int k = 0; k < wanted.count; ++k) lioPrefetch(e.data, wanted.recs[static_cast<std::size_t>(k)]);
  return r;
}

int move(const char* name, int handle, void* record, Move how) {
  btBegin(name);
  if (!btCheck(handle - 1)) return -1;
  FsysEntry& e = fsys[handle - 1];
  if ((how == Move::next || how == Move::prev) && e.currec == 0) return btStart(handle, record);
  int slot = indexslot(e);
  RecNo r = 0;
  // The keys come with the records: the index's own copies are not wanted.
  switch (how) {
    case Move::first: r = lioFirst(slot, nullptr); btSetStatus(-2); break;
    case Move::last: r = lioLast(slot, nullptr); btSetStatus(-1); break;
    case Move::next:
      r = aheadpays(e) ? nextahead(e, slot) : lioNext(slot, nullptr);
      btSetStatus(r == e.currec ? -1 : -3);
      break;
    case Move::prev:
      r = lioPrev(slot, nullptr);
      btSetStatus(r == e.currec ? -2 : -3);
      break;
  }
  return btFetch(handle - 1, r, record);
}

}  // namespace

int btStart(int handle, void* record) { return move("btStart", handle, record, Move::first); }
int btEnd(int handle, void* record) { return move("btEnd", handle, record, Move::last); }
int btNext(int handle, void* record) { return move("btNext", handle, record, Move::next); }
int btPrev(int handle, void* record) { return move("btPrev", handle, record, Move::prev); }

RecNo btCurrent(int handle, void* record) {
  if (handle < 1 || handle > bt::maxfiles || !fsys[handle - 1].inuse) return -1;
  const FsysEntry& e = fsys[handle - 1];
  if (e.currec != 0 && record) std::memcpy(record, e.curbuf.data(), e.curbuf.size());
  return e.currec;
}

int btGoto(int handle, RecNo n) {
  if (!btCheck(handle - 1)) return -1;
  FsysEntry& e = fsys[handle - 1];
  if (n == 0) {
    btClearCurrent(handle - 1);
    return 0;
  }
  // When n is already current, curbuf holds its record and only the cursor needs placing.
  if (n != e.currec) {
    if (!readrecord(e, n, e.curbuf.data())) {
      // The failed read may have overwritten part of curbuf, so the old currec can no longer vouch
      // for it.
      btClearCurrent(handle - 1);
      return btFail(0, "");
    }
    e.currec = n;
  }
  btMakeKey(handle - 1, e.current, e.curbuf.data());
  Key key{};
  std::memcpy(key.data(), btKeyBuffer(), bt::maxkeylen);
  if (btLocate(handle, e.current, key.data(), n) == n) return 1;
  btClearCurrent(handle - 1);
  return btFail(-1, "Could not find key for data record");
}

RecNo btLocate(int handle, int i, const void* key, RecNo n) {
  if (!btCheck(handle - 1)) return -1;
  const FsysEntry& e = fsys[handle - 1];
  if (i < 0 || i >= e.count) return btFail(0, "index number is out of range");
  const auto* k = static_cast<const std::uint8_t*>(key);
  if (n == 0) return lioFind(e.index[i], k);
  // Among duplicates the key alone could lead to another record, so n is part of the search and
  // any other answer becomes 0.
  return lioFindRec(e.index[i], k, n) == n ? n : 0;
}
