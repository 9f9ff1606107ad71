// Damaged and hostile record files: each corruption of a small sound file
// must give an error (the operation's failure value and its text), never a
// crash, a hang, or an access outside a buffer (run under the sanitizers).
#include <functional>
#include <map>

#include "btree/records.h"
#include "btree_fixture.h"

namespace {

// An id of 4 bytes and a name field of 16. The data file packs records of this size after a
// 198-byte header, so record n starts at 198 + (n - 1) * 20.
constexpr std::int16_t reclen = 20;
// Each node starts with a count byte and a 3-byte first child, then has room for 14 entries of
// key, 3-byte child and 3-byte record number. With a 4-byte key an entry takes 10 bytes, the step
// used in the offset sums below.
constexpr std::size_t dnode = 145;  // node size of index 0 (4-byte unique key)
constexpr std::size_t tnode = 14 * 9 + 89;  // index 1: 6-byte text key with suffix

// The layout must match the index descriptors in SetUp: the id, low byte first, is the key of
// index 0, and the name at offset 4 is the key of index 1. The name is copied without a terminator
// into a zeroed record, so it may have at most 16 characters.
std::vector<std::uint8_t> rec(std::uint32_t id, const char* name) {
  std::vector<std::uint8_t> r(reclen, 0);
  for (std::size_t i = 0; i < 4; ++i) r[i] = static_cast<std::uint8_t>((id >> (8 * i)) & 0xFF);
  std::memcpy(r.data() + 4, name, std::strlen(name));
  return r;
}

// Keeps the bytes of one good file set in memory. Each test damages a copy, writes it to disk and
// opens it, so no test needs a damaged file prepared beforehand.
class Hostile : public BtreeDir {
 protected:
  // File name to contents, taken after a clean close. Tests copy from it and must not change it,
  // because the table test restores from it before every case.
  std::map<std::string, std::string> sound;

  // Record 1 of the data file is the header record, so id i lands in record i + 1: 40 ids fill
  // records 2 to 41. The fixed record numbers in the tests depend on this order of adding.
  void SetUp() override {
    BtreeDir::SetUp();
    // Offset, length and type of each key; the entry with offset -1 ends the list.
    IndexDesc d[] = {{0, 4, 4}, {4, 6, 0x81}, {-1, 0, 0}};
    ASSERT_EQ(btCreate("H", reclen, d, 0), 1);
    int h = btOpen("H");
    // Three names for 40 records, so index 1 holds many equal names, which its suffixes must tell
    // apart.
    const char* names[] = {"ann", "bob", "cy"};
    for (std::uint32_t i = 1; i <= 40; ++i) ASSERT_EQ(btAdd(h, rec(i, names[i % 3]).data()), 1);
    // These deletions free records 6, 7 and 31 in that order. The last one freed heads the list,
    // so the free list starts at 31, and 38 records stay in use, counting the header record.
    for (std::uint32_t id : {5u, 6u, 30u}) {
      std::vector<std::uint8_t> r = rec(id, "");
      ASSERT_EQ(btRead(h, r.data()), 1);
      ASSERT_EQ(btDelete(h), 1);
    }
    ASSERT_EQ(btClose(h), 1);
    for (const char* f : {"H.dt", "H.nx0", "H.nx1"}) sound[f] = get(f);
  }

  // Offsets of the nodes of index 0: the root, its first child (a leaf).
  static std::size_t nodeat(const std::string&, std::uint32_t n, std::size_t size) { return 198 + (n - 1) * size; }
  // Takes the node size so that it serves index 1 too, with tnode. The root's number is read from
  // the header at 24.
  static std::size_t root(const std::string& x, std::size_t size) { return nodeat(x, le32(x, 24), size); }
  // Yields a node number, not an offset; pass it to nodeat. The first child sits right after the
  // count byte.
  static std::uint32_t child0(const std::string& x, std::size_t size) { return be24(x, root(x, size) + 1); }
  // Child and record numbers inside nodes are stored high byte first, unlike the header fields,
  // which setle32 writes low byte first. Record 7 becomes 00 00 07.
  static void set24(std::string& s, std::size_t at, std::uint32_t v) {
    s[at] = static_cast<char>((v >> 16) & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    s[at + 2] = static_cast<char>(v & 0xFF);
  }

  // Everything a caller might do with the file; none of it may crash or hang.
  static void exercise(int h) {
    std::vector<std::uint8_t> r(reclen);
    // One pass for each index: both walks and the lookups run by id, then by name.
    for (int pass = 0; pass < 2; ++pass) {
      btSelect(h, pass);
      // The file has about 40 records, so 1000 steps can only mean a walk going round in circles.
      // The assertion leaves just this function; the table test checks for that afterwards.
      int steps = 0;
      if (btStart(h, r.data()) == 1) {
        while (btNext(h, r.data()) == 1 && btStatus() != -1) ASSERT_LT(++steps, 1000) << "walk does not end";
      }
      steps = 0;
      if (btEnd(h, r.data()) == 1) {
        while (btPrev(h, r.data()) == 1 && btStatus() != -2) ASSERT_LT(++steps, 1000) << "walk does not end";
      }
      // Ids 0 and 99 were never added, while 3 and 17 exist. Results are ignored here, since
      // success and refusal are both acceptable on a damaged file.
      for (std::uint32_t id : {0u, 3u, 17u, 99u}) {
        r = rec(id, "bob");
        btFind(h, r.data());
        btRead(h, r.data());
      }
    }
    btSelect(h, 0);
    // 100 and 101 are new ids, while 2 is already a key of the unique index, so both the insertion
    // and the clash are tried.
    for (std::uint32_t id : {100u, 2u, 101u}) btAdd(h, rec(id, "new").data());
    r = rec(12, "");
    if (btRead(h, r.data()) == 1) {
      // Byte 4 begins the key of index 1, so the write has to move the record's key in that index
      // and not only store the record.
      r[4] = 'Z';
      btWrite(h, r.data());
      btDelete(h);
    }
    // Deleting at the low end takes keys from the leftmost leaf again and again, where most cases
    // of the table do their damage.
    for (int k = 0; k < 3; ++k) {
      btStart(h, r.data());
      btDelete(h);
    }
    // Building and dropping an index come last among the changes, after the calls above have
    // altered the tree.
    btAddInx(h, 10, 4, 0, nullptr);
    btDelInx(h, 1);
    btSize(h);
    btVerify(h);
    btClose(h);
  }
};

// One row of the table. The damage works on the bytes of the named file only. An empty expect
// means the change is harmless: the checker must then find nothing.
struct Case {
  const char* what;
  const char* file;
  std::function<void(std::string&)> damage;
  const char* expect;  // in btOpen's error text, or else in the checker's text
};

// Damage may be caught at either of two points: btOpen refuses the file, or it opens and btVerify
// names the broken rule. In the second case the file is also put through exercise, which must end
// whatever the calls return.
TEST_F(Hostile, EveryCorruptionGivesAnError) {
  // Where one field would betray another, a case changes both, so that the intended rule is the
  // one broken: index key length 0 comes with node size 14 * 0 + 89 = 89, the size that fits it.
  // Data header offsets used here are 0 and 6 for the record length, 12 for records in use and 20
  // for the free list; the header record's index count is at 198. In an index, 12 counts nodes, 16
  // counts keys and 24 is the root.
  const Case cases[] = {
      {"data record length -1", "H.dt", [](std::string& s) { setle16(s, 6, -1); }, "could not read datasize"},
      {"data record length too small for a deleted record", "H.dt",
       [](std::string& s) { setle16(s, 0, 6); setle16(s, 6, 6); }, "could not read datasize"},
      {"data record length disagrees with itemlen", "H.dt", [](std::string& s) { setle16(s, 6, 24); }, "could not read datasize"},
      {"no index in the header record", "H.dt", [](std::string& s) { setle16(s, 198, 0); }, "bad index count"},
      {"eleven indices in the header record", "H.dt", [](std::string& s) { setle16(s, 198, 11); }, "bad index count"},
      {"header record count beyond the record", "H.dt", [](std::string& s) { setle16(s, 198, 4); }, "bad index count"},
      {"negative index count", "H.dt", [](std::string& s) { setle16(s, 198, -3); }, "bad index count"},
      {"key longer than 20", "H.dt", [](std::string& s) { setle16(s, 198 + 4, 25); }, "bad index descriptor"},
      {"key of length 0", "H.dt", [](std::string& s) { setle16(s, 198 + 4, 0); }, "bad index descriptor"},
      {"key beyond the record", "H.dt", [](std::string& s) { setle16(s, 198 + 2, 18); }, "bad index descriptor"},
      {"negative key offset", "H.dt", [](std::string& s) { setle16(s, 198 + 2, -2); }, "bad index descriptor"},
      {"key length disagrees with the index file", "H.dt", [](std::string& s) { setle16(s, 198 + 4, 3); }, "btOpen: "},
      {"data file left updating", "H.dt", [](std::string& s) { setle16(s, 10, 1); }, "btOpen: "},
      {"more records than the file holds", "H.dt", [](std::string& s) { setle32(s, 12, 500); }, "btOpen: "},
      {"free list at the header record", "H.dt", [](std::string& s) { setle32(s, 20, 1); }, "btOpen: "},
      {"free list past the end", "H.dt", [](std::string& s) { setle32(s, 20, 9999); }, "btOpen: "},
      {"data file cut short", "H.dt", [](std::string& s) { s.resize(s.size() - 50); }, "records in use"},
      {"data header cut short", "H.dt", [](std::string& s) { s.resize(100); }, "btOpen: "},
      {"free list names a live record", "H.dt", [](std::string& s) { setle32(s, 20, 3); }, "not a deleted record"},
      {"deleted record links to the header record", "H.dt",
       [](std::string& s) { setle32(s, 198 + (le32(s, 20) - 1) * reclen + 5, 1); }, "header record"},
      {"deleted record links to itself", "H.dt",
       [](std::string& s) { std::uint32_t n = le32(s, 20); setle32(s, 198 + (n - 1) * reclen + 5, n); }, "loops"},
      {"deleted record links past the end", "H.dt",
       [](std::string& s) { setle32(s, 198 + (le32(s, 20) - 1) * reclen + 5, 70000); }, "past the end"},
      {"index left updating", "H.nx0", [](std::string& s) { setle16(s, 10, 1); }, "btOpen: "},
      {"index node size wrong", "H.nx0", [](std::string& s) { setle16(s, 6, 150); }, "btOpen: "},
      {"index key length 0", "H.nx0", [](std::string& s) { setle16(s, 0, 0); setle16(s, 6, 89); }, "btOpen: "},
      {"index key length 30", "H.nx0", [](std::string& s) { setle16(s, 0, 30); setle16(s, 6, 14 * 30 + 89); }, "btOpen: "},
      {"duplicates flag 2", "H.nx1", [](std::string& s) { setle16(s, 91, 2); }, "btOpen: "},
      {"root past the end", "H.nx0", [](std::string& s) { setle32(s, 24, 77); }, "btOpen: "},
      {"keys without a root", "H.nx0", [](std::string& s) { setle32(s, 24, 0); }, "btOpen: "},
      {"more nodes than the file holds", "H.nx0", [](std::string& s) { setle32(s, 12, 40); }, "btOpen: "},
      {"index cut short", "H.nx0", [](std::string& s) { s.resize(s.size() - dnode); }, "cannot be read"},
      {"index free list past the end", "H.nx0", [](std::string& s) { setle32(s, 20, 999); }, "btOpen: "},
      {"fifteen keys in the root", "H.nx0", [](std::string& s) { s[root(s, dnode)] = 15; }, "outside 1 to 14"},
      {"255 keys in the root", "H.nx0", [](std::string& s) { s[root(s, dnode)] = static_cast<char>(255); }, "outside 1 to 14"},
      {"no keys in a leaf", "H.nx0", [](std::string& s) { s[nodeat(s, child0(s, dnode), dnode)] = 0; }, "outside 1 to 14"},
      {"a child past the end", "H.nx0", [](std::string& s) { set24(s, root(s, dnode) + 1, 0xFFFFFF); }, "past the end"},
      {"a root that is its own child", "H.nx0", [](std::string& s) { set24(s, root(s, dnode) + 1, le32(s, 24)); }, "reached twice"},
      {"a leaf pointing back at the root", "H.nx0",
       [](std::string& s) {
         std::size_t leaf = nodeat(s, child0(s, dnode), dnode);
         set24(s, leaf + 1, le32(s, 24));
         // Every child of the leaf must change, not just the first, or the node would be reported
         // as mixed instead. The child follows the 4-byte key, so for i = 2 it is at leaf + 4 + 20
         // + 4.
         for (int i = 0; i < s[leaf]; ++i) set24(s, leaf + 4 + static_cast<std::size_t>(i) * 10 + 4, le32(s, 24));
       },
       "reached twice"},
      {"leaf and inner children mixed", "H.nx0",
       [](std::string& s) { set24(s, nodeat(s, child0(s, dnode), dnode) + 4 + 4, 2); }, "mixed"},
      {"keys out of order in a leaf", "H.nx0",
       [](std::string& s) { setle32(s, nodeat(s, child0(s, dnode), dnode) + 4 + 10, 0); }, "out of order"},
      {"the root's last key above the last leaf (a walk would go round)", "H.nx0",
       [](std::string& s) {
         std::size_t r = root(s, dnode);
         // The last of c keys starts at 4 + (c - 1) * 10 in the node. Only the key changes; its
         // record number still leads to a record with the old id, which is how the checker
         // notices.
         setle32(s, r + 4 + static_cast<std::size_t>(s[r] - 1) * 10, 0x7FFFFFFF);
       },
       "differs from the record's field"},
      {"a leaf key above its parent's bound", "H.nx0",
       [](std::string& s) {
         std::size_t leaf = nodeat(s, child0(s, dnode), dnode);
         std::size_t last = leaf + 4 + static_cast<std::size_t>(s[leaf] - 1) * 10;
         // Far above any id in the file, so it exceeds whichever key of the root bounds this leaf.
         setle32(s, last, 0x7FFFFFF0);
       },
       "above its parent's bound"},
      {"a key for record 0", "H.nx0", [](std::string& s) { set24(s, nodeat(s, child0(s, dnode), dnode) + 4 + 7, 0); }, "not a live record"},
      {"a key for the header record", "H.nx0", [](std::string& s) { set24(s, nodeat(s, child0(s, dnode), dnode) + 4 + 7, 1); }, "not a live record"},
      {"a key for a record past the end", "H.nx0",
       [](std::string& s) { set24(s, nodeat(s, child0(s, dnode), dnode) + 4 + 7, 0xFFFFFF); }, "not a live record"},
      {"a key for a deleted record", "H.nx0",
       [](std::string& s) { set24(s, nodeat(s, child0(s, dnode), dnode) + 4 + 7, 7); }, "not a live record"},
      {"two keys for one record", "H.nx0",
       [](std::string& s) { set24(s, nodeat(s, child0(s, dnode), dnode) + 4 + 7, 8); }, "record 8"},
      {"more keys in the header than the tree", "H.nx0", [](std::string& s) { setle32(s, 16, le32(s, 16) + 5); }, "keys in the header"},
      {"fewer nodes in the header than the tree", "H.nx0", [](std::string& s) { setle32(s, 12, le32(s, 12) - 1); }, "nodes in the header"},
      {"a record taken off the free list without a key", "H.dt",
       [](std::string& s) {
         // Unlinks the head properly: the header takes over the link stored at byte 5 of the
         // deleted record, and the count in use rises by one. The totals still agree, so only the
         // missing key gives record 31 away.
         std::uint32_t head = le32(s, 20);
         setle32(s, 20, le32(s, 198 + (head - 1) * reclen + 5));
         setle32(s, 12, le32(s, 12) + 1);
       },
       "has no key"},
      {"stale cursor far out", "H.nx0",
       [](std::string& s) { setle16(s, 28, 99); setle32(s, 30, 0xFFFFFFFF); }, ""},
      {"text index key type changed", "H.nx1", [](std::string& s) { setle16(s, 2, 0); }, "key type disagrees"},
      {"sequence number below the suffixes", "H.nx1", [](std::string& s) { setle32(s, 93, 0); }, "suffix above"},
      {"text index root garbage", "H.nx1",
       [](std::string& s) { for (std::size_t i = 0; i < tnode; ++i) s[root(s, tnode) + i] = static_cast<char>(0xA5 ^ i); }, "index 1"},
      {"index free list at a tree node", "H.nx0",
       [](std::string& s) { setle32(s, 20, le32(s, 24)); }, "in use"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The handle table is shared by all cases. Closing comes before the files are restored, so
    // nothing a close writes can land on the fresh bytes.
    for (int h = 1; h <= 4; ++h)
      if (fsys[h - 1].inuse) btClose(h);
    btReset();
    // All three files are put back, not just the damaged one, because exercise changes the data
    // file and both indices.
    for (const auto& [f, bytes] : sound) put(f, bytes);
    std::string bytes = sound.at(c.file);
    c.damage(bytes);
    put(c.file, bytes);
    int h = btOpen("H");
    // A refusal must be exactly -1, with the expected text in the error; there is no handle to go
    // on with.
    if (h <= 0) {
      EXPECT_EQ(h, -1);
      EXPECT_NE(std::string(btErrText()).find(c.expect), std::string::npos) << btErrText();
      continue;
    }
    // Must run before exercise, which alters the file and closes the handle.
    std::string fault = btVerify(h);
    if (*c.expect) EXPECT_NE(fault.find(c.expect), std::string::npos) << "checker: " << fault;
    else EXPECT_EQ(fault, "");
    exercise(h);
    // A failed assertion inside exercise returns only from there; without this check the loop
    // would carry on with the next case.
    if (HasFatalFailure()) return;
  }
}

// An index that leads to a deleted record: deleting it must not put it on
// the free list a second time.
TEST_F(Hostile, DeletingARecordThatIsFreeAlready) {
  std::string x = sound.at("H.nx0");
  std::size_t leaf = 198 + (child0(x, dnode) - 1) * dnode;
  // The first entry of the leaf begins at 4 and its record number 7 bytes later. Record 7 held id
  // 6.
  set24(x, leaf + 4 + 7, 7);  // the key of record 2 now names record 7, deleted
  put("H.nx0", x);
  int h = btOpen("H");
  ASSERT_EQ(h, 1);
  std::vector<std::uint8_t> r(reclen);
  // The start of the index is this very key, so the deleted record becomes the current one without
  // any error yet.
  ASSERT_EQ(btStart(h, r.data()), 1);
  EXPECT_EQ(btCurrent(h, nullptr), 7);
  EXPECT_EQ(btDelete(h), -1);
  EXPECT_STREQ(btErrText(), "btDelete: record is deleted already");
  // Record 7 is already on the list that starts at 31. Putting it at the head again would link it
  // to 31 and close the list into a loop.
  std::uint32_t head = lioHeader(fsys[0].data).freehead;
  EXPECT_EQ(head, 31u);  // as it was
}

// A record count too small for the file: the next record taken would
// overwrite one that exists.
TEST_F(Hostile, ACountThatWouldHandOutALiveRecord) {
  std::string d = sound.at("H.dt");
  std::string index = sound.at("H.nx0");
  setle32(d, 20, 0);                   // forget the free list
  // 38 in use plus the 3 forgotten free ones would be the true 41; the header now says 40. The
  // next record handed out would be 41, which holds id 40.
  setle32(d, 12, le32(d, 12) + 3 - 1);  // and claim one record fewer than there are
  put("H.dt", d);
  int h = btOpen("H");
  ASSERT_EQ(h, 1) << btErrText();
  EXPECT_NE(btVerify(h), "");
  EXPECT_EQ(btAdd(h, rec(500, "x").data()), 0);
  EXPECT_STREQ(btErrText(), "btAdd: could not allocate data record");
  ASSERT_EQ(btClose(h), 1);
  // Only what follows the header is compared: the refused add must leave every record, and below
  // every index node, as it was.
  EXPECT_EQ(get("H.dt").substr(198), d.substr(198));
  EXPECT_EQ(get("H.nx0").substr(198), index.substr(198));
}

// A chain of eleven inner nodes: deeper than the cursor path can hold.
TEST_F(Hostile, ATreeDeeperThanTenLevels) {
  std::string x = sound.at("H.nx0");
  // Exactly room for nodes 1 to 12, so the node count set below agrees with the file's length.
  x.resize(198 + 12 * dnode, '\0');
  setle32(x, 12, 12);  // nodes
  setle32(x, 16, 11);  // keys
  setle32(x, 20, 0);   // no free nodes
  setle32(x, 24, 1);   // root
  // Node n points left to node n + 1 and right to node 12, and node 11 has no children and ends
  // the chain. Keys fall from 20 to 10 on the way down, so any id below 10 goes left at every
  // level and meets all eleven nodes.
  for (std::uint32_t n = 1; n <= 11; ++n) {
    std::size_t at = 198 + (n - 1) * dnode;
    x[at] = 1;
    set24(x, at + 1, n < 11 ? n + 1 : 0);
    setle32(x, at + 4, 21 - n);  // ids 20 down to 10: records 21 down to 11
    set24(x, at + 8, n < 11 ? 12 : 0);
    set24(x, at + 11, 22 - n);
  }
  // Node 12, the right child shared by nodes 1 to 10. Its key 25 is above the root's 20, so it is
  // in order there.
  std::size_t leaf = 198 + 11 * dnode;
  x[leaf] = 1;
  setle32(x, leaf + 4, 25);
  set24(x, leaf + 11, 26);
  put("H.nx0", x);
  int h = btOpen("H");
  ASSERT_EQ(h, 1) << btErrText();
  EXPECT_NE(btVerify(h), "");  // the first broken rule: inner nodes of one key
  // Id 1 is below every key of the chain, so the search has to go the whole way down.
  std::vector<std::uint8_t> r = rec(1, "");
  EXPECT_EQ(btFind(h, r.data()), -1);
  EXPECT_STREQ(btErrText(), "btFind: lioRead failed");
  EXPECT_EQ(btStart(h, r.data()), 0);
  EXPECT_STREQ(btErrText(), "btStart: Search operation failed");
  EXPECT_EQ(btAdd(h, rec(3, "x").data()), 0);  // down the chain: refused, nothing written
  // 77 is above the root's key 20, so the descent turns right at once and reaches node 12 on the
  // second level, well within the path's limit.
  EXPECT_EQ(btAdd(h, rec(77, "x").data()), 1);  // beside it: a sound leaf
  exercise(h);
}

}  // namespace
