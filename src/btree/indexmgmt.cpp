#include "btree/indexmgmt.h"

#include <vector>

#include "btree/bulkload.h"
#include "btree/errors.h"
#include "btree/fsys.h"
#include "btree/insert.h"
#include "btree/position.h"
#include "btree/records.h"
#include "pc/dosfile.h"

using namespace bt::detail;

namespace {

constexpr int escape = 27;
constexpr const char* interrupted =
    "Sorting interrupted. If you wish to continue\npress ENTER, otherwise press ESC to quit.";

BtInterruptHooks hooks;

// Whether the operator broke the build off: ESC, then ESC in the box.
bool operatorstop() {
  if (!hooks.keywaiting || !hooks.getkey || !hooks.keywaiting()) return false;
  if (hooks.getkey() != escape) return false;
  return hooks.msgbox && hooks.msgbox(4, 0, 0, 0, interrupted);
}

enum class Build { done, nofirst, abandoned };

// Takes the records in the order of the current index into index n: all
// keys gathered and loaded at once where the key type allows, else one
// insertion each.
Build build(int handle, int n, std::int32_t count, BtProgress progress) {
  FsysEntry& e = fsys[handle - 1];
  int first = btStart(handle, e.curbuf.data());
  if (first == -1) return Build::nofirst;
  if (count > 0 && first != 1) return Build::abandoned;  // the current index failed
  BulkLoad bulk(e.index[n]);
  const bool atonce = bulk.suits();
  for (std::int32_t k = 0; k < count; ++k) {
    btMakeKey(handle - 1, n, e.curbuf.data());
    if (progress) progress(k);
    if (operatorstop()) return Build::abandoned;
    if (atonce ? !bulk.add(btKeyBuffer(), e.currec) : lioInsert(e.index[n], btKeyBuffer(), e.currec) != e.currec)
      return Build::abandoned;
    // A walk that stops short of the count it was promised means the files
    // disagree; taking the last record again would index it twice.
    int r = btNext(handle, e.curbuf.data());
    if (k + 1 < count && (r != 1 || btStatus() != -3)) return Build::abandoned;
  }
  if (atonce && bulk.finish() != 0) return Build::abandoned;
  return Build::done;
}

}  // namespace

void btSetInterruptHooks(const BtInterruptHooks& h) { hooks = h; }

int btPutHeader(int slot, int count, const IndexDesc* descs) {
  int reclen = lioHeader(slot).recsize;
  if (!lioValid(slot) || reclen < 6 * count + 2) return btFail(-1, "Header malloc() failed");
  std::vector<std::uint8_t> rec(static_cast<std::size_t>(reclen), 0);
  le::put16(rec.data(), count);
  for (int i = 0; i < count; ++i) {
    std::uint8_t* p = rec.data() + 2 + 6 * i;
    le::put16(p, descs[i].keyoff);
    le::put16(p + 2, descs[i].keylen);
    le::put16(p + 4, descs[i].keytype);
  }
  if (lioWrite(slot, 1, rec.data()) != reclen) return btFail(-1, "Header write failed");
  return 1;
}

int btAddInx(int handle, std::int16_t keyoff, std::int16_t keylen, std::int16_t keytype,
             BtProgress progress) {
  btName("btAddInx");
  if (!btCheckWritable(handle - 1)) return -1;
  FsysEntry& e = fsys[handle - 1];
  int n = e.count;
  if (n == bt::maxindices) return btFail(0, "Maximum number of indices already defined");
  if (keyoff < 0 || keylen < 1 || lioHeader(e.data).recsize < keyoff + keylen)
    return btFail(0, "Key size is bad");
  e.desc[n] = IndexDesc{keyoff, keylen, keytype};
  std::string path = btIndexName(e.name, n);
  if (lioCreate(path, keylen, keytype, 1) != 0) return btFail(0, "");
  int slot = lioOpen(path, true);
  if (slot < 0) {
    pc::dosdelete(path);
    return btFail(-1, "");
  }
  RecNo kept = e.currec;
  std::int32_t count = lioCount(e.index[e.current]);
  e.index[n] = slot;
  e.count = n + 1;
  Build b = build(handle, n, count, progress);
  if (b == Build::done && btPutHeader(e.data, n + 1, e.desc.data()) == 1) {
    btGoto(handle, kept);
    return 1;
  }
  // Abandoned: the new index goes, and the record current before comes back.
  e.count = n;
  e.index[n] = 0;
  lioCloseAnyway(slot);
  pc::dosdelete(path);
  btGoto(handle, kept);
  if (b == Build::done) return btFail(-1, "Header write failed");
  if (b == Build::nofirst) return btFail(0, "Could not read first record");
  return btFail(0, "Key clash..cannot continue with build");
}

int btDelInx(int handle, int i) {
  btBegin("btDelInx");
  if (!btCheckWritable(handle - 1)) return -1;
  FsysEntry& e = fsys[handle - 1];
  if (i < 0 || i >= e.count) return btFail(0, "");
  if (e.count == 1) return btFail(0, "Cannot delete the only index!");
  lioCloseAnyway(e.index[i]);
  bool ok = pc::dosdelete(btIndexName(e.name, i)) == 0;
  int n = e.count - 1;
  e.count = n;
  // Index files stay numbered without gaps: the ones above move down.
  for (int j = i; j < n; ++j) {
    e.desc[j] = e.desc[j + 1];
    lioCloseAnyway(e.index[j + 1]);
    ok = pc::dosrename(btIndexName(e.name, j + 1), btIndexName(e.name, j)) == 0 && ok;
    e.index[j] = lioOpen(btIndexName(e.name, j), true);
    ok = e.index[j] >= 0 && ok;
  }
  e.index[n] = 0;
  bool written = btPutHeader(e.data, n, e.desc.data()) == 1;
  if (!ok || !written) {
    // Files and header record may not agree: keep the record file marked.
    e.damaged = true;
    return written ? btFail(-1, "could not renumber the index files") : -1;
  }
  if (e.current >= n) {
    e.current = 0;
    btClearCurrent(handle - 1);
  } else if (e.currec != 0 && e.current >= i) {
    // The current index is another file now: put its cursor on the record.
    btGoto(handle, e.currec);
  }
  return 1;
}

int btSelect(int handle, int i) {
  btBegin("btSelect");
  if (!btCheck(handle - 1)) return -1;
  FsysEntry& e = fsys[handle - 1];
  if (i < 0 || i >= e.count) return btFail(-1, "");
  e.current = i;
  if (lioCount(e.index[0]) == 0) return 1;
  return btGoto(handle, e.currec);
}

std::int32_t btSize(int handle) {
  btName("btSize");
  if (!btCheck(handle - 1)) return -1;
  const FsysEntry& e = fsys[handle - 1];
  std::int32_t k = lioCount(e.index[0]);
  for (int i = 1; i < e.count; ++i)
    if (lioCount(e.index[i]) != k) return btFail(-1, "Indices out of sync");
  if (lioCount(e.data) != k + 1) return btFail(-1, "Data file out of sync");
  return k;
}

void btIndexReset() { hooks = BtInterruptHooks{}; }
