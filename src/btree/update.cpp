#include "btree/update.h"

#include <cstring>

#include "btree/errors.h"
#include "btree/fsys.h"
#include "btree/insert.h"
#include "btree/keys.h"
#include "btree/position.h"
#include "btree/readahead.h"
#include "btree/records.h"
#include "btree/remove.h"
#include "btree/search.h"

namespace {

using Key = std::array<std::uint8_t, bt::maxkeylen + 2>;

Key keyof(int entry, int i, const void* record) {
  btMakeKey(entry, i, record);
  Key k{};
  std::memcpy(k.data(), btKeyBuffer(), bt::maxkeylen);
  return k;
}

// Takes record n's key out of index i, the cursor put on it first. These
// two undo what a failed operation did; when they fail too, the record
// file is marked damaged (see btClose).
void unkey(FsysEntry& e, int i, const Key& k, RecNo n) {
  int slot = e.index[i];
  if (lioFindRec(slot, k.data(), n) != n || lioDelete(slot, nullptr) != n) e.damaged = true;
}

void rekey(FsysEntry& e, int i, const Key& k, RecNo n) {
  if (lioInsert(e.index[i], k.data(), n) != n) e.damaged = true;
}

void unrecord(FsysEntry& e, RecNo n) {
  if (lioFree(e.data, n) != 0) e.damaged = true;
}

// What btWrite has done to one index, so that a failure can undo it.
struct Change {
  bool changed = false;
  bool olddeleted = false;
  bool newinserted = false;
  Key oldkey{};
  Key newkey{};
};

using Changes = std::array<Change, bt::maxindices>;

void undo(int handle, const IndexOrder& order, const Changes& ch) {
  FsysEntry& e = fsys[handle - 1];
  for (int j = order.count - 1; j >= 0; --j) {
    int i = order.index[j];
    if (ch[i].newinserted) unkey(e, i, ch[i].newkey, e.currec);
    if (ch[i].olddeleted) rekey(e, i, ch[i].oldkey, e.currec);
  }
  btLocate(handle, e.current, ch[e.current].oldkey.data(), e.currec);
}

// Whether index i already holds key for another record (or cannot say).
bool taken(const FsysEntry& e, int i, const Key& k) {
  return !lioDups(e.index[i]) && lioFind(e.index[i], k.data()) != 0;
}

// First pass: notes which keys change, looks for clashes in the unique
// indices before anything is touched (the current index comes last and may
// be unique, after indices with duplicates), and takes the old keys out of
// the indices with duplicates. nullptr when done, else the failure's detail.
const char* unhook(int handle, const IndexOrder& order, const void* record, Changes& ch) {
  FsysEntry& e = fsys[handle - 1];
  for (int j = 0; j < order.count; ++j) {
    int i = order.index[j];
    Change& c = ch[i];
    c.newkey = keyof(handle - 1, i, record);
    c.oldkey = keyof(handle - 1, i, e.curbuf.data());
    c.changed = keyCompare(e.desc[i].keylen, c.newkey.data(), c.oldkey.data(), e.desc[i].keytype) != 0;
    if (c.changed && taken(e, i, c.newkey)) return "";
  }
  for (int j = 0; j < order.count; ++j) {
    int i = order.index[j];
    Change& c = ch[i];
    if (!c.changed) continue;
    if (btLocate(handle, i, c.oldkey.data(), e.currec) != e.currec)
      return "old key returned wrong record number!";
    if (lioDups(e.index[i])) {
      if (lioDelete(e.index[i], nullptr) <= 0) return "lioDelete failed";
      c.olddeleted = true;
    }
  }
  return nullptr;
}

// Second pass: the new keys in, then the old keys of the unique indices
// out. nullptr when done, else the failure's detail.
const char* rehook(int handle, const IndexOrder& order, Changes& ch) {
  FsysEntry& e = fsys[handle - 1];
  for (int j = 0; j < order.count; ++j) {
    int i = order.index[j];
    Change& c = ch[i];
    if (!c.changed) continue;
    int slot = e.index[i];
    RecNo r = lioInsert(slot, c.newkey.data(), e.currec);
    if (r != e.currec) return "";  // a failed insertion has left its index as it was
    c.newinserted = true;
    if (lioDups(slot)) continue;
    if (lioDelete(slot, c.oldkey.data()) <= 0) return "lioDelete failed";
    c.olddeleted = true;
    if (i == e.current) lioFind(slot, c.newkey.data());
  }
  return nullptr;
}

}  // namespace

IndexOrder btIndexOrder(int entry) {
  const FsysEntry& e = fsys[entry];
  IndexOrder order;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < e.count; ++i)
      if (i != e.current && lioDups(e.index[i]) == (pass == 1)) order.index[order.count++] = i;
  order.index[order.count++] = e.current;
  return order;
}

int btAdd(int handle, const void* record) {
  btBegin("btAdd");
  if (!btCheckWritable(handle - 1)) return -1;
  FsysEntry& e = fsys[handle - 1];
  RecNo kept = e.currec;
  IndexOrder order = btIndexOrder(handle - 1);
  // Clashes first, before anything is taken or written: the current index
  // is visited last and may be unique, after indices with duplicates. The
  // first index visited needs no look-up: inserting into it finds a clash
  // and changes nothing, and it comes before anything else is changed.
  for (int j = 1; j < order.count; ++j)
    if (taken(e, order.index[j], keyof(handle - 1, order.index[j], record))) {
      // The look-up moved the current index's cursor: back onto the kept record.
      btGoto(handle, kept);
      return btFail(0, "");
    }
  // The keys go in with the number the record will take; the record is
  // taken and written once they are all in.
  RecNo n = lioNextRecord(e.data);
  if (n <= 0) return btFail(0, "could not allocate data record");
  auto unkeyall = [&](int upto) {
    for (int done = 0; done < upto; ++done)
      unkey(e, order.index[done], keyof(handle - 1, order.index[done], record), n);
    btGoto(handle, kept);
  };
  for (int j = 0; j < order.count; ++j) {
    int i = order.index[j];
    Key k = keyof(handle - 1, i, record);
    RecNo r = lioInsert(e.index[i], k.data(), n);
    if (r == n) continue;
    // A failed insertion has left its own index as it was.
    unkeyall(j);
    return btFail(0, "");
  }
  if (lioAlloc(e.data) != n) {
    unkeyall(order.count);
    return btFail(0, "could not allocate data record");
  }
  if (lioWrite(e.data, n, record) != lioHeader(e.data).recsize) {
    unrecord(e, n);
    unkeyall(order.count);
    return btFail(-1, "data write failed");
  }
  e.currec = n;
  std::memcpy(e.curbuf.data(), record, e.curbuf.size());
  return 1;
}

int btWrite(int handle, const void* record) {
  btBegin("btWrite");
  if (!btCheckWritable(handle - 1)) return -1;
  FsysEntry& e = fsys[handle - 1];
  if (e.currec == 0) return btFail(0, "Current record is undefined");
  IndexOrder order = btIndexOrder(handle - 1);
  Changes ch{};
  const char* fault = unhook(handle, order, record, ch);
  if (!fault) fault = rehook(handle, order, ch);
  if (!fault && lioWrite(e.data, e.currec, record) != lioHeader(e.data).recsize) {
    // The record may be half written: put the old contents back.
    if (lioWrite(e.data, e.currec, e.curbuf.data()) == 0) e.damaged = true;
    fault = "data write failed";
  }
  if (fault) {
    undo(handle, order, ch);
    return btFail(-1, fault);
  }
  std::memcpy(e.curbuf.data(), record, e.curbuf.size());
  return 1;
}

namespace {

void restorekeys(FsysEntry& e, const std::array<Key, bt::maxindices>& keys, int upto) {
  for (int i = 0; i < upto; ++i) rekey(e, i, keys[i], e.currec);
}

// Whether the cursor of index i stands on the current record's key already
// (as it does after the read that made the record current), so that no
// search need put it there.
bool cursoron(const FsysEntry& e, int i, const Key& k) {
  const int slot = e.index[i];
  const int len = lioKeyLen(slot);
  return lioCursorRecord(slot) == e.currec &&
         std::memcmp(lioHeader(slot).curkey.data(), k.data(), static_cast<std::size_t>(len)) == 0;
}

}  // namespace

int btDelete(int handle) {
  btBegin("btDelete");
  if (!btCheckWritable(handle - 1)) return -1;
  FsysEntry& e = fsys[handle - 1];
  if (e.currec == 0) return btFail(0, "Current record is undefined");
  // A damaged index can lead to a record that is free already; freeing it
  // again would put it on the free list twice.
  if (bt::deleted(e.curbuf.data())) return btFail(-1, "record is deleted already");
  // The record that becomes current afterwards, fetched from memory while
  // the keys go.
  if (lioBeyondCaches(e.data)) lioPrefetchNext(e.index[e.current], e.data);
  std::array<Key, bt::maxindices> keys{};
  for (int i = 0; i < e.count; ++i) {
    keys[i] = keyof(handle - 1, i, e.curbuf.data());
    if (!cursoron(e, i, keys[i]) && btLocate(handle, i, keys[i].data(), e.currec) != e.currec) return btFail(-1, "");
  }
  for (int i = 0; i < e.count; ++i) {
    RecNo r = lioDelete(e.index[i], nullptr);
    if (r == e.currec) continue;
    // Put back what went, so the record stays whole.
    if (lioFindRec(e.index[i], keys[i].data(), e.currec) != e.currec) rekey(e, i, keys[i], e.currec);
    restorekeys(e, keys, i);
    btGoto(handle, e.currec);
    return btFail(-1, "lioDelete failed");
  }
  if (lioFree(e.data, e.currec) != 0) {
    if (lioWrite(e.data, e.currec, e.curbuf.data()) == 0) e.damaged = true;
    restorekeys(e, keys, e.count);
    btGoto(handle, e.currec);
    return btFail(-1, "could not free data record");
  }
  // The record after the deleted one: found by one step (or none) where the
  // deletion left the cursor in place, else by a search. The search would
  // read the nodes on the way to the key again; they are the ones read last
  // when the current index's deletion was the last one.
  const int slot = e.index[e.current];
  const bool last = e.current == e.count - 1;
  const AfterDelete cursor = lioDups(slot) || !last ? AfterDelete::cleared : lioDeleteCursor(slot);
  if (cursor == AfterDelete::on) btFindPlaced(handle, e.curbuf.data());
  else if (cursor == AfterDelete::before) btFindStepping(handle, e.curbuf.data());
  else btFind(handle, e.curbuf.data());
  return 1;
}
