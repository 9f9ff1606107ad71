// Reading ahead of a walk forward: each step asks only for records the
// walk gives soon, none twice, and in a tree of two levels every record
// some steps before the walk gets to it.
#include <algorithm>
#include <map>
#include <numeric>
#include <random>

#include "btree/nodecache.h"
#include "btree/readahead.h"
#include "btree/search.h"
#include "btree/traverse.h"
#include "pc/faults.h"
#include "pc/pagecache.h"
#include "tree_fixture.h"

namespace {

// One walk: the record of every step and the records each step asked for.
struct Walk {
  std::vector<RecNo> recs;
  std::vector<std::vector<RecNo>> wanted;
};

class ReadAhead : public TreeFile {
 protected:
  // A new record file of that name in place of the one open.
  void reopen(const char* name, std::int16_t reclen = 16) {
    ASSERT_EQ(btClose(h), 1);
    makeunique(name, reclen);
    h = btOpen(name);
    ASSERT_EQ(h, 1);
  }
  // Levels of the tree, down its leftmost side.
  int levels() const {
    int n = 0;
    for (RecNo at = static_cast<RecNo>(index().root); at != 0; ++n) {
      const NodeBytes node = nodBytes(slot(), at);
      if (!node.buf) return -1;
      at = node.child0();
    }
    nodRelease();
    return n;
  }
  void add(const std::vector<std::uint32_t>& keys) {
    for (std::uint32_t k : keys) ASSERT_EQ(btAdd(h, rec32(k).data()), 1) << k;
  }

  // Step 0 is the first key's; each step after it one lioNextAhead.
  Walk walk() const {
    Walk w;
    RecNo r = lioFirst(slot(), nullptr);
    Wanted wanted;
    while (r > 0 && (w.recs.empty() || r != w.recs.back())) {
      w.recs.push_back(r);
      w.wanted.emplace_back(wanted.recs.begin(), wanted.recs.begin() + wanted.count);
      wanted = Wanted{};
      r = lioNextAhead(slot(), nullptr, wanted);
    }
    nodRelease();
    return w;
  }

  // Every record asked for at step i is given by one of the steps after
  // it, within the window and the next leaf beyond it, and asked for once.
  static void askedonlyforwhatcomes(const Walk& w) {
    std::map<RecNo, std::size_t> step;
    for (std::size_t i = 0; i < w.recs.size(); ++i) step[w.recs[i]] = i;
    std::map<RecNo, int> asked;
    for (std::size_t i = 0; i < w.wanted.size(); ++i)
      for (RecNo r : w.wanted[i]) {
        ASSERT_TRUE(step.count(r)) << "step " << i << " asked for record " << r << ", which no step gives";
        EXPECT_GT(step[r], i) << "record " << r;
        EXPECT_LE(step[r], i + 2 * aheadsteps + 1) << "record " << r;
        EXPECT_EQ(++asked[r], 1) << "record " << r << " asked for again at step " << i;
      }
  }

  std::vector<std::uint32_t> keys(std::size_t n, bool shuffled) const {
    std::vector<std::uint32_t> k(n);
    std::iota(k.begin(), k.end(), 1u);
    if (shuffled) std::shuffle(k.begin(), k.end(), std::mt19937(7));
    return k;
  }
};

TEST_F(ReadAhead, TwoLevelsAskForEveryRecordTheWindowAhead) {
  for (bool shuffled : {false, true}) {
    SCOPED_TRACE(shuffled ? "shuffled" : "ascending");
    reopen(shuffled ? "S" : "A");
    add(keys(100, shuffled));
    ASSERT_EQ(levels(), 2);
    const Walk w = walk();
    ASSERT_EQ(w.recs.size(), 100u);
    askedonlyforwhatcomes(w);
    // From the second step on each record was asked for at least the
    // window's width before (the first step asks for all of its window).
    for (std::size_t i = 2; i < w.recs.size(); ++i) {
      const std::size_t latest = i > aheadsteps + 1 ? i - aheadsteps : 1;
      bool asked = false;
      for (std::size_t j = 1; j <= latest && !asked; ++j)
        asked = std::count(w.wanted[j].begin(), w.wanted[j].end(), w.recs[i]) > 0;
      EXPECT_TRUE(asked) << "the record of step " << i << " was not asked for by step " << latest;
    }
  }
}

TEST_F(ReadAhead, DeeperTreesAndTreesAfterDeletionsAskOnlyForWhatComes) {
  add(keys(4000, true));
  ASSERT_GE(levels(), 3);
  askedonlyforwhatcomes(walk());
  for (std::uint32_t k = 1; k <= 4000; k += 3) erase(k);
  const Walk w = walk();
  ASSERT_EQ(w.recs.size(), 4000u - 1334u);
  askedonlyforwhatcomes(w);
  // Most steps were covered: only a walk up past a parent starts afresh.
  std::size_t covered = 0;
  std::vector<RecNo> all;
  for (const auto& list : w.wanted) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  for (RecNo r : w.recs) covered += std::binary_search(all.begin(), all.end(), r);
  EXPECT_GT(covered, w.recs.size() * 9 / 10);
}

// A walk over a data file too large for the processor's caches reads
// ahead; it gives the records as a walk without reading ahead does.
TEST_F(ReadAhead, ALargeFileWalksAsASmallOne) {
  reopen("L", 1024);
  const std::vector<std::uint32_t> k = keys(1500, true);
  for (std::uint32_t key : k) ASSERT_EQ(btAdd(h, rec32(key, 1024, static_cast<std::uint8_t>(key * 7)).data()), 1);
  std::vector<std::uint8_t> r(1024);
  ASSERT_EQ(btStart(h, r.data()), 1);
  for (std::uint32_t want = 1; want <= 1500; ++want) {
    ASSERT_EQ(key32(r), want);
    ASSERT_EQ(r[4], static_cast<std::uint8_t>(want * 7));
    ASSERT_EQ(btNext(h, r.data()), 1);
  }
  EXPECT_EQ(btStatus(), -1);
}

// The hint a deletion gives before it takes the keys out only looks: the
// node cache's order, the DOS services' counts and the page cache's stay
// as they were, wherever the cursor stands (a leaf's key, its last key, a
// key above the leaves, no key).
TEST_F(ReadAhead, TheHintForTheRecordADeletionMakesCurrentOnlyLooks) {
  add(keys(100, true));
  ASSERT_EQ(levels(), 2);
  const NodeBytes root = nodBytes(slot(), static_cast<RecNo>(index().root));
  ASSERT_TRUE(root.buf);
  const std::uint32_t above = le::get32(root.key(0));
  const RecNo rootn = static_cast<RecNo>(index().root);
  const RecNo leftmost = root.child0();
  nodRelease();
  for (std::uint32_t k : {1u, above - 1, above, 0u}) {
    SCOPED_TRACE(k);
    std::vector<std::uint8_t> r = rec32(k == 0 ? 1 : k);
    ASSERT_EQ(btRead(h, r.data()), 1);
    if (k == 0) lioFirst(slot(), nullptr);
    // Another node used last, so that a use of the cursor's would show.
    ASSERT_TRUE(nodBytes(slot(), k == above ? leftmost : rootn).buf);
    nodRelease();
    const std::vector<CachedNode> order = cacheOrder();
    const long reads = pc::faultcount(pc::FaultOp::read);
    const long seeks = pc::faultcount(pc::FaultOp::seek);
    const pc::PageCacheStats stats = pc::pagecachestats();
    lioPrefetchNext(slot(), fsys[h - 1].data);
    EXPECT_EQ(cacheOrder(), order);
    EXPECT_EQ(pc::faultcount(pc::FaultOp::read), reads);
    EXPECT_EQ(pc::faultcount(pc::FaultOp::seek), seeks);
    EXPECT_EQ(pc::pagecachestats().hits, stats.hits);
    EXPECT_EQ(pc::pagecachestats().misses, stats.misses);
  }
}

}  // namespace
