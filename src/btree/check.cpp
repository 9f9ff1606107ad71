/*
 * Checks an open record file against its indices and returns the first fault as text, or an empty
 * text when everything agrees. btVerify has viewdata read the whole data file into memory and
 * follow its free list, then has checkindex walk each index tree from the root. Every key met is
 * compared with the record it names, so the data file has to pass before an index is looked at.
 * What the tree walk marks as seen then serves to find records without a key and free nodes still
 * in use.
 */
#include "btree/check.h"

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "btree/fsys.h"
#include "btree/keys.h"
#include "btree/nodecache.h"
#include "btree/records.h"

using namespace bt::detail;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Reader = std::function<const std::uint8_t*(RecNo)>;

std::string str(std::uint32_t v) { return std::to_string(v); }

// Walks a free list, marking its records and counting them; an empty text,
// or what is wrong: a record out of range, in use, not deleted, or seen before.
std::string walkfree(std::uint32_t head, std::uint32_t limit, bool data, const std::vector<bool>& used,
                     std::vector<bool>& mark, const Reader& read, std::uint32_t& count) {
  // Indexed by record number, with entry 0 unused. Since a marked record ends the walk, a looping
  // list stops after at most limit steps.
  mark.assign(limit + 1, false);
  for (std::uint32_t n = head; n != 0; ++count) {
    if (data && n == 1) return "free list names the header record";
    if (n > limit) return "free list names record " + str(n) + ", past the end";
    // The data file passes an empty `used`, so there only the deleted mark tells a free record
    // from a live one; an index passes the nodes its tree reached.
    if (n < used.size() && used[n]) return "free list names record " + str(n) + ", which is in use";
    if (mark[n]) return "free list loops at record " + str(n);
    mark[n] = true;
    const std::uint8_t* rec = read(static_cast<RecNo>(n));
    if (!rec || !bt::deleted(rec)) return "free list names record " + str(n) + ", not a deleted record";
    // The link to the next free record is at byte 5. It is taken before the next read, so a reader
    // may reuse one buffer for every record.
    n = le::get32(rec + 5);
  }
  return "";
}

// The data file as the checker sees it: every record, and which are free.
struct DataView {
  std::uint32_t records = 0;
  std::size_t size = 0;
  Bytes all;  // record n at (n - 1) * size
  std::vector<bool> free;
  // Record numbers start at 1; n = 0 would wrap below the buffer.
  const std::uint8_t* rec(std::uint32_t n) const { return all.data() + (n - 1) * size; }
};

std::string viewdata(const FsysEntry& e, DataView& v) {
  const BtFileHeader& h = lioHeader(e.data);
  if (h.filetype != bt::datatype || h.recsize < bt::minrecsize || h.recsize != h.itemlen)
    return "data file: bad record length " + std::to_string(h.recsize);
  v.records = lioDiskRecords(e.data);
  v.size = static_cast<std::size_t>(h.recsize);
  v.all.resize(v.records * v.size);
  for (std::uint32_t n = 1; n <= v.records; ++n) {
    if (lioRead(e.data, static_cast<RecNo>(n), v.all.data() + (n - 1) * v.size) != h.recsize)
      return "data file: record " + str(n) + " cannot be read";
  }
  if (v.records < 1) return "data file: no header record";
  // Record 1 describes the indices: a 16-bit count, then six bytes per index for key offset,
  // length and type. Index 0 is at byte 2, index 1 at byte 8.
  const std::uint8_t* hr = v.rec(1);
  if (le::gets16(hr) != e.count) return "data file: header record holds " + std::to_string(le::gets16(hr)) + " indices";
  for (int i = 0; i < e.count; ++i) {
    const std::uint8_t* p = hr + 2 + 6 * i;
    if (le::gets16(p) != e.desc[i].keyoff || le::gets16(p + 2) != e.desc[i].keylen || le::gets16(p + 4) != e.desc[i].keytype)
      return "data file: header record descriptor " + std::to_string(i) + " differs";
  }
  std::uint32_t nfree = 0;
  std::string fault = walkfree(h.freehead, v.records, true, {}, v.free,
                               [&](RecNo n) { return v.rec(static_cast<std::uint32_t>(n)); }, nfree);
  if (!fault.empty()) return "data file: " + fault;
  // nrecs counts the header record too: a file of 10 records with 3 free must say 7, which leaves
  // 6 records to be indexed.
  if (h.nrecs + nfree != v.records)
    return "data file: " + str(h.nrecs) + " records in use and " + str(nfree) + " free, but " +
           str(v.records) + " in the file";
  return "";
}

struct Node {
  int count = 0;
  RecNo child0 = 0;
  // Points into the walk's buffer for this node's depth, so it holds only until another node is
  // read at that depth.
  std::array<const std::uint8_t*, bt::maxkeys> key{};
  std::array<RecNo, bt::maxkeys> child{};
  std::array<RecNo, bt::maxkeys> rec{};
};

// One index's walk.
struct Walk {
  const FsysEntry& e;
  int i;
  int slot;
  const DataView& data;
  std::vector<bool> seenrec{};
  std::vector<bool> seennode{};
  std::uint32_t keys = 0;
  std::uint32_t nodes = 0;
  int leafdepth = -1;
  // One buffer per level: a parent's keys are the bounds for its children and must survive while
  // the subtrees below are read.
  std::vector<std::array<std::uint8_t, bt::maxnode>> bufs{};
  std::string fault{};

  // Keeps the first fault and returns false, so a check can report and give up in one statement.
  bool fail(const std::string& text) {
    if (fault.empty()) fault = text;
    return false;
  }
};

bool readnode(Walk& w, RecNo n, int depth, Node& node) {
  if (n < 1 || static_cast<std::size_t>(n) >= w.seennode.size())
    return w.fail("node " + str(n) + " lies past the end of the file");
  if (w.seennode[n]) return w.fail("node " + str(n) + " is reached twice (a cycle or a shared node)");
  w.seennode[n] = true;
  std::uint8_t* b = w.bufs[depth].data();
  if (!cachePeek(w.slot, n, b)) return w.fail("node " + str(n) + " cannot be read");
  int len = lioHeader(w.slot).itemlen;
  node.count = b[0];
  // The count comes from a single byte of the file and may be up to 255; it must be checked before
  // the loop fills arrays of maxkeys entries.
  if (node.count < 1 || node.count > bt::maxkeys)
    return w.fail("node " + str(n) + ": " + std::to_string(node.count) + " keys, outside 1 to 14");
  node.child0 = get24be(b + 1);
  for (int k = 0; k < node.count; ++k) {
    // An entry is the stored key with any suffix, a 3-byte child and a 3-byte record number: with
    // an itemlen of 10, the child is at 10 and the record at 13.
    const std::uint8_t* p = b + bt::entryoffset(len, k);
    node.key[k] = p;
    node.child[k] = get24be(p + len);
    node.rec[k] = get24be(p + len + 3);
  }
  return true;
}

bool checkkey(Walk& w, RecNo n, const std::uint8_t* key, RecNo rec) {
  const BtFileHeader& h = lioHeader(w.slot);
  int len = lioKeyLen(w.slot);
  std::string where = "node " + str(n) + ": ";
  // Record 1 is the header record, so keys start at 2. The range tests come first because they
  // guard the lookup in free.
  if (rec < 2 || static_cast<std::uint32_t>(rec) > w.data.records || w.data.free[rec])
    return w.fail(where + "key for record " + str(rec) + ", which is not a live record");
  if (w.seenrec[rec]) return w.fail(where + "record " + str(rec) + " has a second key");
  w.seenrec[rec] = true;
  const IndexDesc& d = w.e.desc[w.i];
  // Equal by the index's comparison: a rewrite that only changes the case
  // of a case-blind key leaves the stored key as it was.
  if (keyCompare(len, key, w.data.rec(static_cast<std::uint32_t>(rec)) + d.keyoff, h.filetype) != 0)
    return w.fail(where + "key of record " + str(rec) + " differs from the record's field");
  // The suffix follows the key proper. Suffixes are drawn from dupseq, so none may exceed it.
  if (h.dups && static_cast<std::uint32_t>(get24be(key + len)) > h.dupseq)
    return w.fail(where + "duplicate suffix above the sequence number");
  ++w.keys;
  return true;
}

// Walks the subtree at n, whose keys must lie strictly between lo and hi.
bool walk(Walk& w, RecNo n, int depth, const std::uint8_t* lo, const std::uint8_t* hi) {
  // Also keeps depth within bufs, which has maxdepth buffers.
  if (depth >= bt::maxdepth) return w.fail("tree deeper than 10 levels");
  Node node;
  if (!readnode(w, n, depth, node)) return false;
  ++w.nodes;
  std::string where = "node " + str(n) + ": ";
  // Only the root may hold fewer than minkeys keys.
  if (depth > 0 && node.count < bt::minkeys)
    return w.fail(where + std::to_string(node.count) + " keys, fewer than 7");
  bool leaf = node.child0 == 0;
  for (int k = 0; k < node.count; ++k) {
    if ((node.child[k] == 0) != leaf) return w.fail(where + "leaf and inner children mixed");
    // The first key is measured against the bound from above, later ones against their left
    // neighbour. Equal keys fail as well.
    const std::uint8_t* prev = k == 0 ? lo : node.key[k - 1];
    if (prev && lioKeyCmp(w.slot, prev, node.key[k]) >= 0)
      return w.fail(where + "key " + std::to_string(k) + " out of order");
    if (hi && lioKeyCmp(w.slot, node.key[k], hi) >= 0)
      return w.fail(where + "key " + std::to_string(k) + " above its parent's bound");
    if (!checkkey(w, n, node.key[k], node.rec[k])) return false;
  }
  if (leaf) {
    // The first leaf reached sets the depth that all the others must share.
    if (w.leafdepth >= 0 && w.leafdepth != depth) return w.fail(where + "leaves at different depths");
    w.leafdepth = depth;
    return true;
  }
  // k = -1 stands for child0. With 7 keys, child0 lies between lo and key 0, child[0] between keys
  // 0 and 1, and child[6] between key 6 and hi.
  for (int k = -1; k < node.count; ++k) {
    RecNo c = k < 0 ? node.child0 : node.child[k];
    if (!walk(w, c, depth + 1, k < 0 ? lo : node.key[k], k + 1 < node.count ? node.key[k + 1] : hi))
      return false;
  }
  return true;
}

std::string checkindex(const FsysEntry& e, int i, const DataView& data) {
  int slot = e.index[i];
  if (!lioValid(slot)) return "not open";
  const BtFileHeader& h = lioHeader(slot);
  const IndexDesc& d = e.desc[i];
  if (h.itemlen != d.keylen + (h.dups ? bt::suffixlen : 0) || h.recsize != bt::noderecsize(h.itemlen))
    return "key length " + std::to_string(h.itemlen) + " disagrees with the header record";
  if (h.filetype != (d.keytype & ~bt::dupflag)) return "key type disagrees with the header record";
  // Nodes may wait in the cache beyond the file's end.
  std::uint32_t limit = std::max({lioDiskRecords(slot), h.nrecs, h.root, h.freehead});
  for (const std::uint32_t n : {h.root, h.freehead})
    if (n > static_cast<std::uint32_t>(bt::maxrecno)) return "node number past the limit";
  Walk w{e, i, slot, data};
  w.seenrec.assign(data.records + 1, false);
  w.seennode.assign(limit + 2, false);
  w.bufs.resize(bt::maxdepth);
  // A root of 0 is an empty tree: the walk is skipped, and the header must then count no keys and
  // no nodes.
  if (h.root != 0 && !walk(w, static_cast<RecNo>(h.root), 0, nullptr, nullptr)) return w.fault;
  if (w.keys != h.nkeys) return str(h.nkeys) + " keys in the header, " + str(w.keys) + " in the tree";
  if (w.nodes != h.nrecs) return str(h.nrecs) + " nodes in the header, " + str(w.nodes) + " in the tree";
  // checkkey refuses a second key for a record; this finds live records with none, so together
  // they prove one key each.
  for (std::uint32_t r = 2; r <= data.records; ++r)
    if (!data.free[r] && !w.seenrec[r]) return "record " + str(r) + " has no key";
  std::array<std::uint8_t, bt::maxnode> buf{};
  std::uint32_t nfree = 0;
  std::vector<bool> freed;
  std::string fault = walkfree(h.freehead, limit, false, w.seennode, freed,
                               [&](RecNo n) { return cachePeek(slot, n, buf.data()) ? buf.data() : nullptr; },
                               nfree);
  if (!fault.empty()) return fault;
  // Nodes still in the cache may bring the total above the file's records, which is accepted; a
  // total below them means lost nodes. With 9 records on disk, 6 nodes and 1 free fail, while 5 on
  // disk would pass.
  std::uint32_t expected = std::max(lioDiskRecords(slot), w.nodes + nfree);
  if (w.nodes + nfree != expected)
    return str(w.nodes) + " nodes in the tree and " + str(nfree) + " free, but " + str(expected) + " in the file";
  return "";
}

}  // namespace

std::string btVerify(int handle) {
  // Handles count from 1 and fsys from 0; the range is tested before the table is touched.
  if (handle < 1 || handle > bt::maxfiles || !fsys[handle - 1].inuse) return "bad handle";
  const FsysEntry& e = fsys[handle - 1];
  DataView data;
  std::string fault = viewdata(e, data);
  if (!fault.empty()) return fault;
  for (int i = 0; i < e.count; ++i) {
    fault = checkindex(e, i, data);
    if (!fault.empty()) return "index " + std::to_string(i) + ": " + fault;
  }
  // Less one for the header record, which has no key.
  std::uint32_t records = lioHeader(e.data).nrecs - 1;
  for (int i = 0; i < e.count; ++i)
    if (lioHeader(e.index[i]).nkeys != records)
      return "index " + std::to_string(i) + ": " + str(lioHeader(e.index[i]).nkeys) + " keys for " +
             str(records) + " records";
  return "";
}
