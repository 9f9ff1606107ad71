// Finding, reading and stepping through records; the status word and the
// error text.
#include <algorithm>

#include "tree_fixture.h"

namespace {

// Checks return codes, record contents, the current record and the status word as calls move
// through small files with known keys. Tests here depend on the order of their calls, since a step
// or a delete starts from the record that the call before it left current. A second fixture puts a
// text index with duplicates first, to check the order among equal keys. Some tests also read the
// file headers or the bytes on disk, to show that a refused or minor change touched nothing else.
class Position : public TreeFile {
 protected:
  // Holds the key on the way in and the whole record on the way out, so it must be refilled before
  // another search.
  std::vector<std::uint8_t> buf = std::vector<std::uint8_t>(16);
};

TEST_F(Position, FindAboveEveryKeyGivesTheLastRecordAndNextStaysThere) {
  range(10, 50);
  buf = rec32(999);
  ASSERT_EQ(btFind(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 50u);
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 50u);
  EXPECT_EQ(btStatus(), -1);
  // 25 is absent, so the find rounds up to 30.
  buf = rec32(25);
  ASSERT_EQ(btFind(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 30u);
}

TEST_F(Position, FindInAnEmptyFile) {
  buf = rec32(1);
  EXPECT_EQ(btFind(h, buf.data()), 0);
  // The backslash keeps the two question marks and the bracket from being read as a trigraph; the
  // text compared has plain question marks.
  EXPECT_STREQ(btErrText(), "btFind: Search partial failed (?\?)");
  EXPECT_EQ(btCurrent(h, nullptr), 0);
  EXPECT_EQ(btStart(h, buf.data()), 0);
  EXPECT_STREQ(btErrText(), "btStart: Search operation failed");
  EXPECT_EQ(btSize(h), 0);
  // The next operation begins with an empty error text.
  EXPECT_EQ(btAdd(h, rec32(5).data()), 1);
  EXPECT_STREQ(btErrText(), "");
}

TEST_F(Position, StepsAtTheEndsAndWithoutACurrentRecord) {
  range(10, 30);
  // Going to record 0 clears the current record, which is what the next step needs.
  ASSERT_EQ(btGoto(h, 0), 0);
  ASSERT_EQ(btNext(h, buf.data()), 1);  // as btStart
  EXPECT_EQ(key32(buf), 10u);
  EXPECT_EQ(btStatus(), -2);
  ASSERT_EQ(btPrev(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 10u);
  EXPECT_EQ(btStatus(), -2);
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 20u);
  EXPECT_EQ(btStatus(), -3);
  ASSERT_EQ(btEnd(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 30u);
  EXPECT_EQ(btStatus(), -1);
  ASSERT_EQ(btPrev(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 20u);
  EXPECT_EQ(btStatus(), -3);
}

TEST_F(Position, WalksBothWaysThroughThreeLevels) {
  std::vector<std::uint32_t> keys;
  // The multiplier and the modulus share no factor, so the 500 keys are distinct, yet they arrive
  // scattered: i = 12 gives 95028 and i = 13 gives 2944.
  for (std::uint32_t i = 0; i < 500; ++i) keys.push_back((i * 7919u) % 100003u);
  for (std::uint32_t k : keys) ASSERT_EQ(btAdd(h, rec32(k).data()), 1);
  std::sort(keys.begin(), keys.end());
  ASSERT_EQ(btStart(h, buf.data()), 1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(key32(buf), keys[i]) << i;
    // The last pass steps from the last key and stays there, so the backward loop can begin
    // without repositioning.
    ASSERT_EQ(btNext(h, buf.data()), 1);
  }
  EXPECT_EQ(btStatus(), -1);
  for (std::size_t i = keys.size(); i-- > 0;) {
    ASSERT_EQ(key32(buf), keys[i]) << i;
    ASSERT_EQ(btPrev(h, buf.data()), 1);
  }
  EXPECT_EQ(btStatus(), -2);
}

TEST_F(Position, ReadOfAMissingKeyKeepsTheCurrentRecord) {
  range(10, 30);
  buf = rec32(20);
  ASSERT_EQ(btRead(h, buf.data()), 1);
  RecNo cur = btCurrent(h, nullptr);
  // A separate buffer, so that what btCurrent later puts into buf is not confused with the key
  // searched for.
  std::vector<std::uint8_t> miss = rec32(25);
  EXPECT_EQ(btRead(h, miss.data()), 0);
  EXPECT_STREQ(btErrText(), "btRead: ");
  EXPECT_EQ(btCurrent(h, buf.data()), cur);
  EXPECT_EQ(key32(buf), 20u);
  ASSERT_EQ(btNext(h, buf.data()), 1);  // the cursor is back on it too
  EXPECT_EQ(key32(buf), 30u);
}

TEST_F(Position, LocateAndGoto) {
  range(10, 30);
  std::vector<std::uint8_t> key = rec32(20);
  // Keys 10, 20 and 30 sit in records 2, 3 and 4. A last argument of 0 accepts whichever record
  // has the key; any other value must match its number.
  EXPECT_EQ(btLocate(h, 0, key.data(), 0), 3);
  EXPECT_EQ(btLocate(h, 0, key.data(), 3), 3);
  EXPECT_EQ(btLocate(h, 0, key.data(), 4), 0);
  EXPECT_EQ(btLocate(h, 1, key.data(), 3), 0);
  EXPECT_STREQ(btErrText(), "btAdd: index number is out of range");  // no operation of its own
  EXPECT_EQ(btLocate(9, 0, key.data(), 3), -1);
  ASSERT_EQ(btGoto(h, 3), 1);
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 30u);
  EXPECT_EQ(btGoto(h, 77), 0);  // beyond the file
  // The failed goto also dropped the current record, which had been 30.
  EXPECT_EQ(btCurrent(h, nullptr), 0);
}

class Duplicates : public BtreeDir {
 protected:
  void SetUp() override {
    // The base set-up has to come first, as the file is created in what it prepares.
    BtreeDir::SetUp();
    IndexDesc d[] = {{4, 8, 0x81}, {0, 4, 4}, {-1, 0, 0}};  // text with duplicates, then unique
    ASSERT_EQ(btCreate("D", 16, d, 0), 1);
    h = btOpen("D");
    ASSERT_EQ(h, 1);
  }
  std::vector<std::uint8_t> rec(std::uint32_t id, const char* name) {
    std::vector<std::uint8_t> r = rec32(id);
    // The cap of 8 is the length of the text key; a longer name would run on into the bytes after
    // it.
    std::memcpy(r.data() + 4, name, std::min<std::size_t>(std::strlen(name), 8));
    return r;
  }
  int h = 0;
};

TEST_F(Duplicates, EqualKeysComeBackInTheOrderAdded) {
  const BtFileHeader& x = lioHeader(fsys[0].index[0]);
  ASSERT_EQ(btAdd(h, rec(1, "jones").data()), 1);
  ASSERT_EQ(btAdd(h, rec(2, "Smith").data()), 1);
  // The first key of its kind uses no sequence number. The second and third spelling of the name,
  // equal once folded, raise the counter to 1 and 2.
  EXPECT_EQ(x.dupseq, 0u);
  ASSERT_EQ(btAdd(h, rec(3, "SMITH").data()), 1);
  EXPECT_EQ(x.dupseq, 1u);
  ASSERT_EQ(btAdd(h, rec(4, "smith").data()), 1);
  EXPECT_EQ(x.dupseq, 2u);
  ASSERT_EQ(btAdd(h, rec(5, "taylor").data()), 1);
  std::vector<std::uint8_t> buf = rec(0, "smith");
  ASSERT_EQ(btRead(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 2u);
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 3u);
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 4u);
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 5u);
  sound(h);
}

TEST_F(Duplicates, ManyEqualKeysAcrossSplitsKeepTheirOrder) {
  // 200 records get "same" and 100 get "other", since every third number is divisible by 3. Less
  // the first of each kind, that makes 199 and 99 sequence numbers.
  for (std::uint32_t i = 1; i <= 300; ++i) ASSERT_EQ(btAdd(h, rec(i, i % 3 ? "same" : "other").data()), 1);
  sound(h);
  // One sequence number for every key after the first of its kind, splits or not.
  EXPECT_EQ(lioHeader(fsys[0].index[0]).dupseq, 199u + 99u);
  std::vector<std::uint8_t> buf = rec(0, "SAME");
  ASSERT_EQ(btRead(h, buf.data()), 1);
  std::uint32_t last = 0;
  int seen = 0;
  // "same" sorts last, so the loop ends through the status: at the last record btNext still
  // returns 1, and without the test for -1 it would never stop.
  do {
    if (std::memcmp(buf.data() + 4, "same", 4) != 0) break;
    EXPECT_GT(key32(buf), last);
    last = key32(buf);
    ++seen;
  } while (btNext(h, buf.data()) == 1 && btStatus() != -1);
  EXPECT_EQ(seen, 200);
  // After an add, the next record is the one after it, splits or not.
  for (std::uint32_t i = 301; i <= 340; ++i) {
    ASSERT_EQ(btAdd(h, rec(i, "other").data()), 1);
    ASSERT_EQ(btNext(h, buf.data()), 1);
    // The new "other" goes behind its equals, so its neighbour must be the first "same".
    EXPECT_EQ(std::memcmp(buf.data() + 4, "same", 4), 0) << i;
  }
}

TEST_F(Position, AddOfAClashingKeyChangesNothing) {
  range(10, 30);
  buf = rec32(20);
  ASSERT_EQ(btRead(h, buf.data()), 1);
  // Taken before the refused add, to show that the data file did not grow.
  std::uint32_t nrecs = lioHeader(fsys[0].data).nrecs;
  EXPECT_EQ(btAdd(h, rec32(10).data()), 0);
  EXPECT_STREQ(btErrText(), "btAdd: ");
  EXPECT_EQ(lioHeader(fsys[0].data).nrecs, nrecs);
  EXPECT_EQ(index().nkeys, 3u);
  EXPECT_EQ(lioHeader(fsys[0].data).freehead, 0u);  // no record was taken
  EXPECT_EQ(btCurrent(h, buf.data()), 3);
  sound(h);
  // The cursor is still on the kept record: the step goes on from 20.
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 30u);
  EXPECT_EQ(btStatus(), -3);
  buf = rec32(10);
  ASSERT_EQ(btRead(h, buf.data()), 1);
  EXPECT_EQ(btAdd(h, rec32(30).data()), 0);
  ASSERT_EQ(btNext(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 20u);
  EXPECT_EQ(btStatus(), -3);
  EXPECT_EQ(btAdd(h, rec32(40).data()), 1);
  // The new record gets number 5, directly after 4, so the two refused adds used up none.
  EXPECT_EQ(btCurrent(h, nullptr), 5);
  // A clash in a unique current index shows before the indices with
  // duplicates are touched.
  ASSERT_EQ(btAddInx(h, 4, 4, 0, nullptr), 1);
  std::uint32_t dupseq = lioHeader(fsys[0].index[1]).dupseq;
  // The key 40 clashes in index 0, while the filler 9 gives index 1 a key of its own. Had index 1
  // been updated first, its count would be 5.
  EXPECT_EQ(btAdd(h, rec32(40, 16, 9).data()), 0);
  EXPECT_EQ(lioHeader(fsys[0].index[1]).nkeys, 4u);
  EXPECT_EQ(lioHeader(fsys[0].index[1]).dupseq, dupseq);
  sound(h);
}

TEST_F(Position, DeleteMovesToTheNextRecord) {
  range(10, 30);
  buf = rec32(20);
  ASSERT_EQ(btRead(h, buf.data()), 1);
  ASSERT_EQ(btDelete(h), 1);
  // Record 4 holds key 30, the next one up from the deleted 20.
  EXPECT_EQ(btCurrent(h, buf.data()), 4);
  EXPECT_EQ(key32(buf), 30u);
  ASSERT_EQ(btDelete(h), 1);  // the last in key order: the new last is current
  EXPECT_EQ(btCurrent(h, buf.data()), 2);
  EXPECT_EQ(key32(buf), 10u);
  ASSERT_EQ(btDelete(h), 1);  // the only one
  EXPECT_EQ(btCurrent(h, nullptr), 0);
  EXPECT_EQ(btDelete(h), 0);
  EXPECT_STREQ(btErrText(), "btDelete: Current record is undefined");
  sound(h);
  // The comma makes the sync run before the file is read, so the deletions are in the bytes
  // examined.
  std::string d = (btSync(h), get("T.dt"));
  EXPECT_EQ(le32(d, 20), 2u);  // freehead: the last deleted
  // Records of 16 bytes start at offset 198, so this is record 2. The literal is split because the
  // d and e of "del" are hex digits and would be taken into the escape.
  EXPECT_EQ(d.substr(198 + 16, 5), "\x1B" "del" "\x1B");
}

TEST_F(Position, WriteWithUnchangedKeysRewritesOnlyTheRecord) {
  range(10, 30);
  buf = rec32(20, 16, 0x55);
  ASSERT_EQ(btRead(h, buf.data()), 1);
  // Flushes what is pending, so that neither the saved index nor the write count includes earlier
  // work.
  ASSERT_EQ(btSync(h), 1);
  std::string before = get("T.nx0");
  long writes = pc::faultcount(pc::FaultOp::write);
  // Byte 9 lies outside the 4-byte key, so no index entry has to change.
  buf[9] = 0x66;
  ASSERT_EQ(btWrite(h, buf.data()), 1);
  // updating = 1, written and at once committed to the disk, then the record
  EXPECT_EQ(pc::faultcount(pc::FaultOp::write) - writes, 3);
  ASSERT_EQ(btSync(h), 1);
  EXPECT_EQ(get("T.nx0"), before);
  // Record 3 begins two records after offset 198. The cast avoids a negative value where char is
  // signed.
  EXPECT_EQ(static_cast<std::uint8_t>(get("T.dt")[198 + 2 * 16 + 9]), 0x66);
}

TEST_F(Position, WriteMovesAChangedKey) {
  range(10, 30);
  buf = rec32(20);
  ASSERT_EQ(btRead(h, buf.data()), 1);
  buf = rec32(35);
  ASSERT_EQ(btWrite(h, buf.data()), 1);
  // The record keeps its number when its key changes; only its place in the index moves.
  EXPECT_EQ(btCurrent(h, nullptr), 3);
  // From the new place after 30 the step back gives 30; from the old place it would have given 10.
  ASSERT_EQ(btPrev(h, buf.data()), 1);
  EXPECT_EQ(key32(buf), 30u);
  sound(h);
  // A clash in the unique index leaves everything as it was.
  ASSERT_EQ(btNext(h, buf.data()), 1);
  buf = rec32(10);
  // A clash gives -1 here, where btAdd gives 0; for btWrite 0 means that there is no current
  // record.
  EXPECT_EQ(btWrite(h, buf.data()), -1);
  EXPECT_STREQ(btErrText(), "btWrite: ");
  EXPECT_EQ(btCurrent(h, buf.data()), 3);
  EXPECT_EQ(key32(buf), 35u);
  sound(h);
  btGoto(h, 0);
  EXPECT_EQ(btWrite(h, buf.data()), 0);
  EXPECT_STREQ(btErrText(), "btWrite: Current record is undefined");
}

TEST_F(Position, BadHandlesFailEverywhere) {
  // A bad handle must give -1, distinct from the 0 used for a key not found or a missing current
  // record.
  for (int bad : {0, 2, 5, -1}) {
    EXPECT_EQ(btFind(bad, buf.data()), -1);
    EXPECT_EQ(btRead(bad, buf.data()), -1);
    EXPECT_EQ(btStart(bad, buf.data()), -1);
    EXPECT_EQ(btNext(bad, buf.data()), -1);
    EXPECT_EQ(btCurrent(bad, buf.data()), -1);
    EXPECT_EQ(btAdd(bad, buf.data()), -1);
    EXPECT_EQ(btWrite(bad, buf.data()), -1);
    EXPECT_EQ(btDelete(bad), -1);
    EXPECT_EQ(btSync(bad), -1);
    EXPECT_EQ(btSize(bad), -1);
    EXPECT_EQ(btSelect(bad, 0), -1);
    EXPECT_EQ(btDelInx(bad, 0), -1);
    EXPECT_EQ(btAddInx(bad, 0, 4, 4, nullptr), -1);
  }
}

}  // namespace
