/*
 * Walks the free list and the B-tree of a file and records what breaks their rules. walktree
 * checks that nodes of the right size fit the records, then visit recurses from the root:
 * enterable decides whether a node may be read, read decodes it, checkshape and checkorder judge
 * it, and descend hands each child the key range it must stay in. The set of nodes already seen is
 * shared by the whole walk, so each node is entered at most once and damaged links cannot keep it
 * going.
 */
#include "tree.h"


#include "btree/keys.h"
#include "text.h"

using namespace bt::detail;

namespace rectool {

namespace {

// Room after a stored key, so that a comparison by a numeric type that
// reads more bytes than a short key holds stays inside the buffer.
constexpr std::size_t keypad = 4;

struct Walker {
  const FileImage& file;
  int keylen;
  int type;
  bool dups;
  const FreeList& free;
  Tree tree;
  // Holds the nodes already entered, on whatever path, so a shared subtree is caught as well as a
  // loop.
  std::set<RecNo> seen;
  // Level of the first leaf met, -1 until then; later leaves are held to it.
  int leaflevel = -1;

  int itemlen() const { return keylen + (dups ? bt::suffixlen : 0); }

  std::string show(const Entry& e) const { return keytext(e.key.data(), keylen, type, dups); }

  void fault(const std::string& text) { tree.faults.push_back(cat(file.path, ": ", text)); }

  // The tests run from cheap to lasting: the number is put into seen only after the others pass,
  // so a refused node is not marked as reached.
  bool enterable(RecNo n, int level, const std::string& from) {
    if (n < 1) {
      fault(cat("node number ", n, " (", from, ") cannot be a node"));
    } else if (level >= bt::maxdepth) {
      fault(cat("node ", n, " (", from, ") lies deeper than ", bt::maxdepth, " levels"));
    } else if (n > static_cast<RecNo>(file.records)) {
      fault(cat("node ", n, " (", from, ") lies past the end of the file (", file.records, " nodes)"));
    } else if (free.members.count(static_cast<std::uint32_t>(n))) {
      fault(cat("node ", n, " (", from, ") is on the free list"));
    } else if (!seen.insert(n).second) {
      fault(cat("node ", n, " (", from, ") is reached a second time (a loop or a shared subtree)"));
    } else {
      return true;
    }
    return false;
  }

  Node read(RecNo n, int level) const {
    const std::uint8_t* rec = file.record(static_cast<std::uint32_t>(n));
    Node node{n, level, rec[0], get24be(rec + 1), {}};
    // A record has room for maxkeys entries, so a larger count would lead the loop past its end.
    // The node comes back with its count and no entries, and visit reports it.
    if (node.count > bt::maxkeys) return node;
    for (int i = 0; i < node.count; ++i) {
      const std::uint8_t* p = rec + bt::entryoffset(itemlen(), i);
      Entry e;
      e.key.assign(p, p + itemlen());
      // The padding is zeros and lies behind the suffix, so the offsets of key and suffix stay as
      // stored.
      e.key.resize(itemlen() + keypad, 0);
      e.child = get24be(p + itemlen());
      e.rec = get24be(p + itemlen() + 3);
      node.e.push_back(std::move(e));
    }
    return node;
  }

  int compare(const Entry& a, const Entry& b) const {
    return storedcompare(a.key.data(), b.key.data(), keylen, type, dups);
  }

  void checkshape(const Node& node) {
    const RecNo n = node.number;
    if (node.level == 0 && node.count < 1) fault(cat("root node ", n, " holds no keys"));
    if (node.level > 0 && node.count < bt::minkeys)
      fault(cat("node ", n, " holds ", node.count, " keys (at least ", bt::minkeys, " below the root)"));
    for (const Entry& e : node.e) {
      // child0 alone decides whether a node is a leaf, and each entry's child must agree with it.
      // One fault per node is enough, hence the break.
      if ((e.child == 0) != node.leaf()) {
        fault(cat("node ", n, " has some children 0 and some not (a leaf must have none)"));
        break;
      }
    }
    if (node.leaf()) {
      if (leaflevel < 0) leaflevel = node.level;
      if (leaflevel != node.level)
        fault(cat("leaf node ", n, " lies at level ", node.level, ", another leaf at level ", leaflevel));
    }
  }

  void checkorder(const Node& node, const Entry* lo, const Entry* hi, RecNo parent) {
    for (std::size_t i = 0; i < node.e.size(); ++i) {
      const Entry& e = node.e[i];
      // Equal keys are a fault too. In an index with duplicates the suffix takes part in the
      // comparison and keeps equal key values apart.
      if (i > 0 && compare(node.e[i - 1], e) >= 0)
        fault(cat("node ", node.number, ": keys out of order: key ", i, " (", show(e),
                  ") is not above key ", i - 1, " (", show(node.e[i - 1]), ")"));
      // Both bounds are exclusive, and a null bound leaves that side open, as at the root.
      if ((lo && compare(*lo, e) >= 0) || (hi && compare(e, *hi) >= 0))
        fault(cat("node ", node.number, ": key ", i, " (", show(e),
                  ") lies outside the range its parent node ", parent, " gives it"));
    }
  }

  void visit(RecNo n, int level, const Entry* lo, const Entry* hi, RecNo parent, const std::string& from) {
    if (!enterable(n, level, from)) return;
    Node node = read(n, level);
    if (node.count > bt::maxkeys) {
      fault(cat("node ", n, " holds ", node.count, " keys (at most ", bt::maxkeys, ")"));
      tree.nodes.push_back(std::move(node));
      return;
    }
    checkshape(node);
    checkorder(node, lo, hi, parent);
    // Stored as a copy, because the recursion below keeps pointers into this node's entries as
    // bounds while tree.nodes grows and may move its elements.
    tree.nodes.push_back(node);
    // With keys 10 and 20, child 0 gets the range below 10, the right child of 10 the range from
    // 10 to 20, and that of 20 the range above 20. The outer ends are the bounds this node was
    // given.
    descend(node, node.child0, lo, node.e.empty() ? hi : &node.e[0], cat("child 0 of node ", n));
    for (std::size_t i = 0; i < node.e.size(); ++i) {
      Entry key = node.e[i];
      key.child = 0;
      // Adding each key between its left and right subtrees is what puts tree.keys in key order.
      tree.keys.push_back(std::move(key));
      const Entry* next = i + 1 < node.e.size() ? &node.e[i + 1] : hi;
      descend(node, node.e[i].child, &node.e[i], next, cat("right child of key ", i, " of node ", n));
    }
  }

  void descend(const Node& node, RecNo child, const Entry* lo, const Entry* hi, const std::string& from) {
    if (child != 0) visit(child, node.level + 1, lo, hi, node.number, from);
  }
};

}  // namespace

// The suffix decides only between equal key bytes, and both buffers must hold it when dups is set.
int storedcompare(const std::uint8_t* a, const std::uint8_t* b, int keylen, int type, bool dups) {
  const int r = keyCompare(keylen, a, b, type);
  if (r != 0 || !dups) return r;
  const RecNo x = get24be(a + keylen);
  const RecNo y = get24be(b + keylen);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Each step either adds a new member or ends the walk, so a looping list stops too. Record 1 is
// refused in data files only; in an index file it may be a free node.
FreeList walkfreelist(const FileImage& file) {
  FreeList list;
  const bool data = file.header.filetype == bt::datatype;
  std::uint32_t n = file.header.freehead;
  std::string from = "freehead";
  while (n != 0) {
    const std::uint8_t* rec = file.record(n);
    std::string fault;
    if (!rec) {
      fault = cat("lies past the end of the file (", file.records, " records)");
    } else if (data && n == 1) {
      // A record that fails the mark test below is already in members by then, but does not get
      // into order.
      fault = "is the header record";
    } else if (!list.members.insert(n).second) {
      fault = "is on the list already (the free list loops)";
    } else if (!isdeleted(rec, file.header.recsize)) {
      fault = "does not carry the deleted-record mark";
    }
    if (!fault.empty()) {
      list.faults.push_back(cat(file.path, ": free record ", n, " (", from, ") ", fault));
      break;
    }
    list.order.push_back(n);
    from = cat("after ", n);
    n = nextfree(rec);
  }
  return list;
}

Tree walktree(const FileImage& file, int keylen, int type, const FreeList& free) {
  Walker w{file, keylen, type, file.header.dups == 1, free, {}, {}, -1};
  // Has to come before the first read, which relies on a record having room for a full node.
  if (file.header.recsize < bt::noderecsize(w.itemlen())) {
    w.fault(cat("nodes of ", file.header.recsize, " bytes cannot hold 14 keys of ", w.itemlen(), " bytes"));
    return std::move(w.tree);
  }
  if (file.header.root != 0) w.visit(static_cast<RecNo>(file.header.root), 0, nullptr, nullptr, 0, "root");
  // Levels count from 0, so a first leaf at level 2 gives depth 3, and a tree without a leaf gives
  // 0.
  w.tree.depth = w.leaflevel + 1;
  // The explicit move matters: a member of a local variable would otherwise be copied on return.
  return std::move(w.tree);
}

}  // namespace rectool
