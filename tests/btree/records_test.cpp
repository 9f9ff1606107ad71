// The record layer and the node cache below the API.
#include <cstdlib>

#include "btree/nodecache.h"
#include "btree/nodeimage.h"
#include "btree/records.h"
#include "btree_fixture.h"

namespace {

class Records : public BtreeDir {
 protected:
  // An index file of 4-byte keys with nodes 1..n on disk, node i holding key i.
  int indexwith(int n) {
    EXPECT_EQ(lioCreate("I.nx0", 4, 4, 0), 0);
    int slot = lioOpen("I.nx0", true);
    for (RecNo i = 1; i <= n; ++i) {
      NodeImage img;
      EXPECT_EQ(nodNew(slot, img), i);
      img.count = 1;
      img.e[0].key[0] = static_cast<std::uint8_t>(i);
      img.e[0].rec = i;
      EXPECT_EQ(nodStore(slot, i, img), 0);
      nodRelease();
    }
    EXPECT_EQ(cacheFlush(), 0);
    return slot;
  }
  static long reads() { return pc::faultcount(pc::FaultOp::read); }
  // The first key byte of node n as the file holds it: what the node cache
  // has written back, read through the DOS layer, whose cache holds the
  // writes it has not yet passed to the disk.
  static std::uint8_t ondisk(RecNo n) {
    int h = pc::dosopen("I.nx0", pc::Access::read);
    std::uint8_t byte = 0;
    pc::dosseek(h, 198 + (n - 1) * 145 + 4, pc::Whence::set);
    EXPECT_EQ(pc::dosread(h, &byte, 1), 1);
    pc::dosclose(h);
    return byte;
  }
};

TEST_F(Records, ThirtyFilesAtOnce) {
  for (int i = 0; i < 31; ++i) ASSERT_EQ(lioCreate("F" + std::to_string(i) + ".dt", 16, 6, 0), 0);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(lioOpen("F" + std::to_string(i) + ".dt", true), i);
  EXPECT_EQ(lioOpen("F30.dt", true), -1);
  ASSERT_EQ(lioClose(7), 0);
  EXPECT_EQ(lioOpen("F30.dt", true), 7);
  EXPECT_EQ(lioCloseAll(), 0);
  EXPECT_FALSE(lioValid(0));
}

TEST_F(Records, TheLeastRecentlyUsedNodeGoesFirst) {
  int slot = indexwith(6);
  long before = reads();
  for (RecNo n = 1; n <= 5; ++n) ASSERT_NE(cacheGet(slot, n), nullptr);
  EXPECT_EQ(reads() - before, 5);
  ASSERT_NE(cacheGet(slot, 1), nullptr);  // a hit: 1 is now the most recent
  EXPECT_EQ(reads() - before, 5);
  ASSERT_NE(cacheGet(slot, 6), nullptr);  // replaces 2
  ASSERT_NE(cacheGet(slot, 1), nullptr);
  EXPECT_EQ(reads() - before, 6);
  ASSERT_NE(cacheGet(slot, 2), nullptr);  // was replaced: read again (replacing 3)
  EXPECT_EQ(reads() - before, 7);
  for (RecNo n : {4, 5, 6, 1, 2}) ASSERT_NE(cacheGet(slot, n), nullptr);
  EXPECT_EQ(reads() - before, 7);
  EXPECT_EQ(lioClose(slot), 0);
}

TEST_F(Records, TheOrderOfUseSurvivesTheCounterWrapping) {
  int slot = indexwith(6);
  // The use counter is 16 bits and starts at 1: after these uses the next
  // five stamps would be 65533, 65534, 65535, 0 and 1.
  for (int i = 0; i < 65532; ++i) ASSERT_NE(cacheGet(slot, 1 + i % 5), nullptr);
  for (RecNo n = 1; n <= 5; ++n) ASSERT_NE(cacheGet(slot, n), nullptr);
  long before = reads();
  ASSERT_NE(cacheGet(slot, 6), nullptr);  // must replace 1, the least recent
  for (RecNo n : {2, 3, 4, 5, 6}) ASSERT_NE(cacheGet(slot, n), nullptr);
  EXPECT_EQ(reads() - before, 1);
  EXPECT_EQ(lioClose(slot), 0);
}

TEST_F(Records, ChangedNodesReachTheDiskWhenPushedOutOrFlushed) {
  int slot = indexwith(7);
  NodeImage img;
  ASSERT_EQ(nodLoad(slot, 1, img), 0);
  img.e[0].key[0] = 0xA1;
  ASSERT_EQ(nodStore(slot, 1, img), 0);
  ASSERT_EQ(nodLoad(slot, 7, img), 0);
  img.e[0].key[0] = 0xA7;
  ASSERT_EQ(nodStore(slot, 7, img), 0);
  nodRelease();
  EXPECT_EQ(ondisk(1), 1);
  for (RecNo n = 2; n <= 5; ++n) ASSERT_NE(cacheGet(slot, n), nullptr);
  EXPECT_EQ(ondisk(1), 0xA1);  // pushed out by five others (7, 2, 3, 4, 5)
  EXPECT_EQ(ondisk(7), 7);     // 7 is still in the cache
  // Flushing any index file writes back the nodes of all of them.
  ASSERT_EQ(lioCreate("J.nx0", 4, 4, 0), 0);
  int other = lioOpen("J.nx0", true);
  ASSERT_EQ(lioFlush(other), 0);
  EXPECT_EQ(ondisk(7), 0xA7);
  EXPECT_EQ(lioCloseAll(), 0);
}

TEST_F(Records, APutReplacesANodeWithoutReadingIt) {
  int slot = indexwith(2);
  long before = reads();
  std::uint8_t* buf = cachePut(slot, 2);
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(reads(), before);
  buf[0] = 1;
  buf[4] = 0x42;
  ASSERT_EQ(cacheFlush(), 0);
  EXPECT_EQ(ondisk(2), 0x42);
  EXPECT_EQ(lioClose(slot), 0);
}

TEST_F(Records, AFailedWriteBackKeepsTheNodeForTheNextFlush) {
  int slot = indexwith(1);
  std::uint8_t* buf = cachePut(slot, 1);
  ASSERT_NE(buf, nullptr);
  buf[0] = 1;
  buf[4] = 0x99;
  pc::faultfailnth(pc::FaultOp::write, 1);
  EXPECT_EQ(cacheFlush(), -1);
  EXPECT_EQ(cacheFlush(), 0);
  EXPECT_EQ(ondisk(1), 0x99);
  EXPECT_EQ(lioClose(slot), 0);
}

TEST_F(Records, KeyLengthsAndCounts) {
  ASSERT_EQ(lioCreate("U.nx0", 4, 0x84, 0), 0);  // bit 7 asks for duplicates
  ASSERT_EQ(lioCreate("D.dt", 40, 6, 0), 0);
  EXPECT_EQ(lioCreate("D.dt", 40, 6, 0), -1);   // exists
  EXPECT_EQ(lioCreate("L.nx0", 18, 0, 1), -1);  // 21 bytes with the suffix
  EXPECT_FALSE(exists("L.nx0"));
  int u = lioOpen("U.nx0", true);
  int d = lioOpen("D.dt", true);
  EXPECT_EQ(lioKeyLen(u), 4);
  EXPECT_EQ(lioRecSize(u), 4);
  EXPECT_EQ(lioHeader(u).itemlen, 7);
  EXPECT_EQ(lioRecSize(d), 40);
  EXPECT_EQ(lioCount(d), 0);
  EXPECT_EQ(lioHeader(d).opencount, 1);
  std::vector<std::uint8_t> rec(40);
  EXPECT_EQ(lioRead(d, 1, rec.data()), 0);  // past the end
  EXPECT_EQ(lioRead(d, 0, rec.data()), 0);
  EXPECT_EQ(lioWrite(d, -3, rec.data()), 0);
  EXPECT_EQ(lioRead(99, 1, rec.data()), 0);
  EXPECT_EQ(lioCloseAll(), 0);
}

// What nodAlloc cannot give it refuses, naming the message and the exit
// code that the program ends with; the refusal takes no page-stack entry.
TEST_F(Records, ATwentyFirstImageIsRefused) {
  for (int i = 0; i < 20; ++i) ASSERT_NE(nodAlloc(10), nullptr);
  EXPECT_EQ(btFatal().text, nullptr);
  EXPECT_EQ(nodAlloc(10), nullptr);
  EXPECT_STREQ(btFatal().text, "nodAlloc: no page stack space left\n");
  EXPECT_EQ(btFatal().exitcode, 255);
  nodRelease();
  EXPECT_NE(nodAlloc(10), nullptr);
  EXPECT_STREQ(btFatal().text, "nodAlloc: no page stack space left\n") << "kept until the reset";
}

void* nomemory(std::size_t, std::size_t) { return nullptr; }

TEST_F(Records, MemoryThatRunsOutIsRefused) {
  nodReset();
  nodSetAllocator(nomemory);
  EXPECT_EQ(nodAlloc(10), nullptr);
  EXPECT_STREQ(btFatal().text, "nodAlloc: can't allocate any more space\n");
  EXPECT_EQ(btFatal().exitcode, 0);
  nodSetAllocator(std::calloc);
  for (int i = 0; i < 20; ++i) ASSERT_NE(nodAlloc(10), nullptr);
  nodRelease();
}

// An operation that needs a node image when none can be had fails, as it
// fails on a node it cannot read, and takes no node number.
TEST_F(Records, OperationsWithoutRoomForAnImageFail) {
  const int slot = indexwith(3);
  const std::int32_t nrecs = lioHeader(slot).nrecs;
  for (int i = 0; i < 20; ++i) ASSERT_NE(nodAlloc(10), nullptr);
  NodeImage img;
  EXPECT_EQ(nodLoad(slot, 2, img), -1);
  EXPECT_EQ(nodNew(slot, img), -1);
  EXPECT_EQ(lioHeader(slot).nrecs, nrecs);
  nodRelease();
  EXPECT_EQ(nodLoad(slot, 2, img), 0);
  EXPECT_EQ(img.e[0].key[0], 2);
  nodRelease();
}

// The search hands out the last record when every key is below the one
// sought: it goes down to it with a node image, which memory cannot give.
TEST_F(Records, ASearchWithoutMemoryForAnImageFails) {
  makeunique();
  const int h = btOpen("T");
  addkeys(h, {1, 2, 3});
  nodReset();
  nodSetAllocator(nomemory);
  std::vector<std::uint8_t> r = rec32(9);
  EXPECT_EQ(btFind(h, r.data()), -1);
  EXPECT_STREQ(btFatal().text, "nodAlloc: can't allocate any more space\n");
  nodSetAllocator(std::calloc);
  EXPECT_EQ(btFind(h, r.data()), 1);
  EXPECT_EQ(key32(r), 3u);
}

TEST(PageStack, ReleaseGivesEveryEntryBack) {
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 20; ++i) ASSERT_NE(nodAlloc(10), nullptr);
    nodRelease();
  }
}

}  // namespace
