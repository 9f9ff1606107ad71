#include "btree/open.h"

#include <vector>

#include "btree/errors.h"
#include "btree/fsys.h"
#include "btree/indexmgmt.h"
#include "btree/records.h"
#include "pc/dosfile.h"

using namespace bt::detail;

namespace {

int countdescs(const IndexDesc* descs) {
  int n = 0;
  while (n <= bt::maxindices && descs[n].keyoff >= 0) ++n;
  return n;
}

bool descok(const IndexDesc& d, int reclen) {
  return d.keyoff >= 0 && d.keylen >= 1 && d.keylen <= bt::maxkeylen && d.keyoff + d.keylen <= reclen;
}

// Reads the descriptors of the header record into the entry; an empty text
// when they are usable, else what is wrong with them.
const char* readdescs(FsysEntry& e, int reclen) {
  std::vector<std::uint8_t> rec(static_cast<std::size_t>(reclen));
  if (lioRead(e.data, 1, rec.data()) != reclen) return "could not read header record (improper btCreate?\?)";
  int n = gets16(rec.data());
  if (n < 1 || n > bt::maxindices || 6 * n + 2 > reclen) return "bad index count in header record";
  e.count = n;
  for (int i = 0; i < n; ++i) {
    const std::uint8_t* p = rec.data() + 2 + 6 * i;
    e.desc[i] = IndexDesc{gets16(p), gets16(p + 2), gets16(p + 4)};
    if (!descok(e.desc[i], reclen)) return "bad index descriptor in header record";
  }
  return "";
}

// Opens the index files; false (all of them closed again) when one fails
// or does not agree with its descriptor.
bool openindices(FsysEntry& e, const std::string& name, const char* indexext) {
  for (int i = 0; i < e.count; ++i) {
    int slot = lioOpen(btIndexName(name, i, indexext), true, e.readonly);
    const BtFileHeader& h = lioHeader(slot);
    if (slot >= 0 && h.itemlen == e.desc[i].keylen + (h.dups ? bt::suffixlen : 0)) {
      e.index[i] = slot;
      continue;
    }
    if (slot >= 0) lioCloseAnyway(slot);
    for (int j = 0; j < i; ++j) lioCloseAnyway(e.index[j]);
    return false;
  }
  return true;
}

}  // namespace

int btCreate(const char* name, std::int16_t reclen, const IndexDesc* descs, std::int16_t dups) {
  btBegin("btCreate");
  int n = countdescs(descs);
  if (n < 1 || n > bt::maxindices || reclen < 6 * n + 2 || reclen < bt::minrecsize) return btFail(-1, "");
  std::string base = name;
  if (lioCreate(btDataName(base), reclen, bt::datatype, 0) != 0) return btFail(0, "");
  for (int j = 0; j < n; ++j) {
    if (!descok(descs[j], reclen)) return btFail(-1, "");
    if (lioCreate(btIndexName(base, j), descs[j].keylen, descs[j].keytype, dups) != 0) return btFail(-1, "");
  }
  int slot = lioOpen(btDataName(base), true);
  if (slot < 0) return btFail(-1, "could not open data file for index data update");
  if (lioAlloc(slot) != 1) {
    lioCloseAnyway(slot);
    return btFail(-1, "could not allocate HEADER");
  }
  if (btPutHeader(slot, n, descs) != 1) {
    lioCloseAnyway(slot);
    return -1;
  }
  return lioClose(slot) == 0 ? 1 : btFail(-1, "");
}

namespace {

// The extensions are those of this open; later names (an index added or
// dropped) are built from dataExt and indexExt again.
int openfile(const char* name, bool readonly, const char* dataext, const char* indexext) {
  int k = 0;
  while (k < bt::maxfiles && fsys[k].inuse) ++k;
  if (k == bt::maxfiles) return btFail(0, "fsys[] full!");
  std::string base = name;
  if (!pc::dosexists(btDataName(base, dataext))) return btFail(0, "");
  FsysEntry e;
  e.readonly = readonly;
  e.data = lioOpen(btDataName(base, dataext), true, readonly);
  if (e.data < 0) return btFail(-1, "");
  const BtFileHeader& h = lioHeader(e.data);
  int reclen = h.recsize;
  if (reclen == -1 || reclen < bt::minrecsize || reclen != h.itemlen || h.filetype != bt::datatype) {
    lioCloseAnyway(e.data);
    return btFail(-1, "could not read datasize");
  }
  if (const char* fault = readdescs(e, reclen); *fault) {
    lioCloseAnyway(e.data);
    return btFail(-1, fault);
  }
  if (!openindices(e, base, indexext)) {
    lioCloseAnyway(e.data);
    return btFail(-1, "");
  }
  e.name = base;
  e.current = 0;
  e.inuse = true;
  e.curbuf.assign(static_cast<std::size_t>(reclen), 0);
  e.currec = 0;
  fsys[k] = e;
  return k + 1;
}

}  // namespace

int btOpen(const char* name) {
  btBegin("btOpen");
  return openfile(name, false, dataExt, indexExt);
}

int btOpenRead(const char* name, const char* dataext, const char* indexext) {
  btBegin("btOpenRead");
  return openfile(name, true, dataext, indexext);
}

int btClose(int handle) {
  btBegin("btClose");
  if (!btCheck(handle - 1)) return -1;
  FsysEntry& e = fsys[handle - 1];
  // Every file is closed, even after one failed. The indices go first: when
  // one of them cannot be written, or an earlier failure could not be
  // undone, the data file keeps its updating mark on disk, so that the
  // record file is refused until it is repaired.
  bool ok = !e.damaged;
  for (int i = 0; i < e.count; ++i) ok = lioCloseAnyway(e.index[i]) && ok;
  if (ok) ok = lioCloseAnyway(e.data);
  else lioDiscard(e.data);
  e = FsysEntry{};
  return ok ? 1 : btFail(-1, "");
}

int btSync(int handle) {
  btName("btSync");
  if (!btCheck(handle - 1)) return -1;
  const FsysEntry& e = fsys[handle - 1];
  // The data file last, and only when every index is on disk (see btClose).
  // Its records may wait in the DOS layer's cache until this flush, so its
  // failure is a failure of the sync.
  for (int i = 0; i < e.count; ++i)
    if (lioFlush(e.index[i]) != 0) return btFail(-1, "flush failure");
  if (lioFlush(e.data) != 0) return btFail(-1, "flush failure");
  return 1;
}
