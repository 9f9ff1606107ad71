// Deletions done in place in the node cache against the general deletion:
// the same results, the same index header (cursor included), the same
// node cache order and reads and writes at every step, and the same file
// bytes, over trees of three to five levels emptied in
// random order; and a fault at every read and write of a repair in place
// takes the whole deletion back.
#include <algorithm>
#include <array>
#include <random>

#include "btree/inplace.h"
#include "btree/nodecache.h"
#include "btree/records.h"
#include "btree_fixture.h"

namespace {

struct Step {
  int deleted = 0;
  RecNo current = 0;
  long reads = 0;
  long writes = 0;
  HeaderBytes index{};
  std::vector<CachedNode> cache;
  bool operator==(const Step&) const = default;
};

struct Emptying {
  std::vector<Step> steps;
  std::vector<std::string> synced;  // both files at every sync on the way
  std::string data, index;
  long repairs = 0;
};

class InPlace : public BtreeDir {
 protected:
  void TearDown() override {
    setDeleteInPlace(true);
    BtreeDir::TearDown();
  }

  static std::vector<std::uint32_t> shuffled(std::uint32_t n, unsigned seed) {
    std::vector<std::uint32_t> keys(n);
    for (std::uint32_t i = 0; i < n; ++i) keys[i] = (i + 1) * 7;
    std::mt19937 rng(seed);
    std::shuffle(keys.begin(), keys.end(), rng);
    return keys;
  }

  // Builds the file from scratch and deletes every key, in the given ways.
  Emptying run(std::uint32_t n, bool inplace) {
    Emptying r;
    std::filesystem::remove("T.dt");
    std::filesystem::remove("T.nx0");
    makeunique("T");
    int h = btOpen("T");
    EXPECT_EQ(h, 1);
    for (std::uint32_t k : shuffled(n, 1)) EXPECT_EQ(btAdd(h, rec32(k).data()), 1);
    EXPECT_EQ(btSync(h), 1);
    setDeleteInPlace(inplace);
    const long before = inPlaceRepairs();
    const int slot = fsys[h - 1].index[0];
    std::vector<std::uint8_t> buf(16);
    int done = 0;
    for (std::uint32_t k : shuffled(n, 2)) {
      Step s;
      buf = rec32(k);
      s.deleted = btRead(h, buf.data()) == 1 ? btDelete(h) : -2;
      s.current = btCurrent(h, nullptr);
      s.reads = pc::faultcount(pc::FaultOp::read);
      s.writes = pc::faultcount(pc::FaultOp::write);
      s.index = btHeaderEncode(lioHeader(slot));
      s.cache = cacheOrder();
      r.steps.push_back(s);
      if (++done % 997 == 0) {
        EXPECT_EQ(btSync(h), 1);
        r.synced.push_back(get("T.dt") + get("T.nx0"));
      }
    }
    r.repairs = inPlaceRepairs() - before;
    EXPECT_EQ(btClose(h), 1);
    r.data = get("T.dt");
    r.index = get("T.nx0");
    return r;
  }
};

TEST_F(InPlace, DeletionsLeaveWhatTheGeneralDeletionLeaves) {
  for (std::uint32_t n : {300u, 3000u, 30000u}) {
    SCOPED_TRACE(n);
    pc::faultreset();
    const Emptying general = run(n, false);
    pc::faultreset();
    const Emptying quick = run(n, true);
    EXPECT_EQ(general.repairs, 0);
    EXPECT_GT(quick.repairs, static_cast<long>(n / 20));
    ASSERT_EQ(quick.steps.size(), general.steps.size());
    for (std::size_t i = 0; i < quick.steps.size(); ++i) {
      ASSERT_EQ(quick.steps[i].deleted, 1) << i;
      ASSERT_TRUE(quick.steps[i] == general.steps[i]) << "deletion " << i;
    }
    EXPECT_TRUE(quick.synced == general.synced);
    EXPECT_TRUE(quick.data == general.data);
    EXPECT_TRUE(quick.index == general.index);
  }
}

struct Outcome {
  int deleted = 0;
  std::string text;
  RecNo current = 0;
  bool hit = false;
  int closed = 0;
  std::string data, index;
  bool operator==(const Outcome&) const = default;
};

// One deletion from a file of 400 keys, after five others that leave
// changed nodes in the cache, with the nth read or write failing.
class InPlaceFaults : public InPlace {
 protected:
  void SetUp() override {
    InPlace::SetUp();
    makeunique("T");
    int h = btOpen("T");
    ASSERT_EQ(h, 1);
    for (std::uint32_t k : shuffled(400, 3)) ASSERT_EQ(btAdd(h, rec32(k).data()), 1);
    ASSERT_EQ(btClose(h), 1);
    data = get("T.dt");
    index = get("T.nx0");
  }

  Outcome trial(std::uint32_t victim, bool inplace, pc::FaultOp op, long nth) {
    btReset();
    pc::dosreset();
    pc::faultreset();
    put("T.dt", data);
    put("T.nx0", index);
    setDeleteInPlace(inplace);
    Outcome o;
    int h = btOpen("T");
    EXPECT_EQ(h, 1);
    for (std::uint32_t k : prior) {
      std::vector<std::uint8_t> r = rec32(k);
      EXPECT_EQ(btRead(h, r.data()), 1);
      EXPECT_EQ(btDelete(h), 1);
    }
    std::vector<std::uint8_t> r = rec32(victim);
    EXPECT_EQ(btRead(h, r.data()), 1);
    pc::faultreset();
    pc::faultfailnth(op, nth);
    const long before = inPlaceRepairs();
    o.deleted = btDelete(h);
    repaired = inPlaceRepairs() > before;
    writes = pc::faultcount(pc::FaultOp::write);
    o.text = btErrText();
    o.current = btCurrent(h, nullptr);
    o.hit = nth > 0 && pc::faultcount(op) >= nth;
    pc::faultreset();
    o.closed = btClose(h);
    o.data = get("T.dt");
    o.index = get("T.nx0");
    return o;
  }

  static constexpr std::array<std::uint32_t, 5> prior = {7, 1400, 2331, 700, 1883};
  std::string data, index;
  bool repaired = false;  // the last trial's deletion repaired a leaf in place
  long writes = 0;        // and the writes it made
};

TEST_F(InPlaceFaults, AFaultAtEveryReadAndWriteEndsAsInTheGeneralDeletion) {
  // Repairs with a changed node written back on the way (the sibling's
  // read takes its slot) and without, five of each spread over the tree.
  std::vector<std::uint32_t> busy, quiet;
  for (std::uint32_t k = 7; k <= 2800; k += 7) {
    if (std::find(prior.begin(), prior.end(), k) != prior.end()) continue;
    trial(k, true, pc::FaultOp::read, 0);
    if (repaired) (writes > 1 ? busy : quiet).push_back(k);
  }
  ASSERT_GE(busy.size(), 5u);
  ASSERT_GE(quiet.size(), 5u);
  std::vector<std::uint32_t> victims;
  for (const auto* kind : {&busy, &quiet})
    for (std::size_t i = 0; i < 5; ++i) victims.push_back((*kind)[i * kind->size() / 5]);
  for (std::uint32_t victim : victims)
    for (pc::FaultOp op : {pc::FaultOp::read, pc::FaultOp::write})
      for (long nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << victim << (op == pc::FaultOp::read ? " read " : " write ") << nth);
        const Outcome general = trial(victim, false, op, nth);
        const Outcome quick = trial(victim, true, op, nth);
        EXPECT_EQ(quick.deleted, general.deleted);
        EXPECT_EQ(quick.text, general.text);
        EXPECT_EQ(quick.current, general.current);
        EXPECT_EQ(quick.closed, general.closed);
        EXPECT_TRUE(quick == general);
        if (!general.hit && !quick.hit) break;
      }
}

}  // namespace
