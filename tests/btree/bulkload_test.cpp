// An index added to a record file is loaded at once: it must hold exactly
// what one insertion a record, in the order of the current index, gives -
// the same stored keys with their duplicate suffixes, the same record
// numbers, the same key count and `dupseq` - and pass the tree checker and
// rectool's check.
#include <cstdlib>
#include <random>

#include "btree/insert.h"
#include "btree/search.h"
#include "btree/traverse.h"
#include "btree/records.h"
#include "btree_fixture.h"

namespace {

constexpr std::int16_t reclen = 64;  // room for the header record of six indices

struct Stored {
  std::string key;  // as stored, suffix included
  RecNo rec;
  bool operator==(const Stored&) const = default;
};

// Every key of the index in `slot` in key order, as the tree holds it.
std::vector<Stored> walk(int slot) {
  std::vector<Stored> out;
  std::uint8_t buf[bt::maxkeylen + 1];
  const BtFileHeader& h = lioHeader(slot);
  RecNo r = lioFirst(slot, buf);
  for (std::uint32_t i = 0; r > 0 && i < h.nkeys; ++i) {
    out.push_back({std::string(reinterpret_cast<const char*>(h.curkey.data()), static_cast<std::size_t>(h.itemlen)), r});
    r = lioNext(slot, buf);
  }
  return out;
}

class BulkLoadTest : public BtreeDir {
 protected:
  // Records with a unique id and fields full of equal keys: names in mixed
  // case at 4, a 16-bit number at 12, a 32-bit one at 14. Added in random
  // order, a few deleted, so that record numbers and key order differ.
  int h = 0;
  void SetUp() override {
    BtreeDir::SetUp();
    IndexDesc d[] = {{0, 4, 4}, {-1, 0, 0}};
    ASSERT_EQ(btCreate("B", reclen, d, 0), 1);
    h = btOpen("B");
    const char* names[] = {"smith", "SMITH", "Smith", "jones", "ab", "abc", "", "zed"};
    std::vector<std::uint32_t> ids(700);
    for (std::uint32_t i = 0; i < ids.size(); ++i) ids[i] = i * 7919 + 1;
    std::mt19937 rng(5);
    std::shuffle(ids.begin(), ids.end(), rng);
    for (std::uint32_t id : ids) {
      std::vector<std::uint8_t> r(reclen, 0);
      std::memcpy(r.data(), &id, 4);
      const char* name = names[rng() % 8];
      std::memcpy(r.data() + 4, name, std::strlen(name));
      const std::uint16_t small = static_cast<std::uint16_t>(rng() % 40 * 1000);
      std::memcpy(r.data() + 12, &small, 2);
      const std::uint32_t big = rng() % 3 == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(rng() % 50);
      std::memcpy(r.data() + 14, &big, 4);
      ASSERT_EQ(btAdd(h, r.data()), 1);
    }
    for (std::uint32_t id : {ids[3], ids[50], ids[400]}) {
      std::vector<std::uint8_t> r(reclen, 0);
      std::memcpy(r.data(), &id, 4);
      ASSERT_EQ(btRead(h, r.data()), 1);
      ASSERT_EQ(btDelete(h), 1);
    }
  }

  // The index one insertion a record would give, built beside the file.
  int reference(const IndexDesc& d) {
    EXPECT_EQ(lioCreate("REF.nx0", d.keylen, d.keytype, 1), 0);
    int slot = lioOpen("REF.nx0", true);
    std::vector<std::uint8_t> r(reclen);
    int ok = btStart(h, r.data());
    for (std::int32_t k = 0; ok == 1 && k < btSize(h); ++k) {
      std::uint8_t key[bt::maxkeylen + 2] = {};
      std::memcpy(key, r.data() + d.keyoff, static_cast<std::size_t>(d.keylen));
      EXPECT_EQ(lioInsert(slot, key, btCurrent(h, nullptr)), btCurrent(h, nullptr));
      ok = btNext(h, r.data());
    }
    return slot;
  }
};

TEST_F(BulkLoadTest, HoldsWhatOneInsertionARecordGives) {
  const IndexDesc cases[] = {
      {4, 8, 1},   // text without regard to case: smith, SMITH, Smith are equal
      {4, 8, 0},   // text with regard to case; "" and ab below abc
      {12, 2, 8},  // unsigned 16-bit
      {14, 4, 4},  // unsigned 32-bit, the largest value among them
      {4, 17, 0},  // the longest key an index with duplicates takes
  };
  int added = 1;
  for (const IndexDesc& d : cases) {
    SCOPED_TRACE(std::to_string(d.keyoff) + ":" + std::to_string(d.keylen) + ":" + std::to_string(d.keytype));
    ASSERT_EQ(btAddInx(h, d.keyoff, d.keylen, d.keytype, nullptr), 1) << btErrText();
    const int built = fsys[h - 1].index[added++];
    const int ref = reference(d);
    EXPECT_EQ(lioHeader(built).nkeys, lioHeader(ref).nkeys);
    EXPECT_EQ(lioHeader(built).dupseq, lioHeader(ref).dupseq);
    EXPECT_GT(lioHeader(built).dupseq, 0u);
    EXPECT_TRUE(walk(built) == walk(ref));
    EXPECT_LE(lioHeader(built).nrecs, lioHeader(ref).nrecs) << "fuller nodes";
    sound(h);
    ASSERT_EQ(lioClose(ref), 0);
    std::filesystem::remove("REF.nx0");
  }
  ASSERT_EQ(btClose(h), 1);
  const std::string rectool = std::string(CALGEN_BINARY_DIR) + "/tools/rectool/rectool check B";
  EXPECT_EQ(std::system(rectool.c_str()), 0);
}

// Sizes around the shapes of a packed tree: a single leaf, the smallest
// two-leaf trees, a full second level and a third.
TEST_F(BulkLoadTest, EverySizeGivesASoundTree) {
  ASSERT_EQ(btClose(h), 1);
  for (std::uint32_t n : {0u, 1u, 14u, 15u, 16u, 17u, 29u, 30u, 31u, 224u, 225u, 226u, 240u, 3400u}) {
    SCOPED_TRACE(n);
    btReset();
    pc::dosreset();
    for (const char* f : {"S.dt", "S.nx0", "S.nx1"}) std::filesystem::remove(f);
    IndexDesc d[] = {{0, 4, 4}, {-1, 0, 0}};
    ASSERT_EQ(btCreate("S", 16, d, 0), 1);
    int s = btOpen("S");
    for (std::uint32_t k = 1; k <= n; ++k) ASSERT_EQ(btAdd(s, rec32(k * 3, 16, static_cast<std::uint8_t>(k % 3)).data()), 1);
    ASSERT_EQ(btAddInx(s, 4, 1, 0, nullptr), 1);
    sound(s);
    EXPECT_EQ(btSize(s), static_cast<std::int32_t>(n));
    EXPECT_EQ(walk(fsys[s - 1].index[1]).size(), n);
    ASSERT_EQ(btClose(s), 1);
  }
}

}  // namespace
