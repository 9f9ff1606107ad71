// Adding, dropping and choosing indices; counting records.
#include "btree/records.h"
#include "btree_fixture.h"

namespace {

class Indices : public BtreeDir {
 protected:
  void SetUp() override {
    BtreeDir::SetUp();
    IndexDesc d[] = {{0, 4, 4}, {-1, 0, 0}};
    ASSERT_EQ(btCreate("X", 104, d, 0), 1);
    h = btOpen("X");
    ASSERT_EQ(h, 1);
  }
  // Record i: id i at 0, a signed word at 4, a name at 8.
  static std::vector<std::uint8_t> rec(std::uint32_t id, std::int16_t word, const char* name) {
    std::vector<std::uint8_t> r = rec32(id, 104);
    r[4] = static_cast<std::uint8_t>(word & 0xFF);
    r[5] = static_cast<std::uint8_t>((word >> 8) & 0xFF);
    std::memcpy(r.data() + 8, name, std::strlen(name));
    return r;
  }
  void fill() {
    const char* names[] = {"delta", "alpha", "echo", "bravo", "charlie"};
    const std::int16_t words[] = {5, -3, 0, 12, -40};
    for (std::uint32_t i = 0; i < 5; ++i) ASSERT_EQ(btAdd(h, rec(i + 1, words[i], names[i]).data()), 1);
  }
  // The ids in the order of the current index.
  std::string order() {
    std::vector<std::uint8_t> r(104);
    std::string out;
    if (btStart(h, r.data()) != 1) return out;
    do out += std::to_string(key32(r));
    while (btNext(h, r.data()) == 1 && btStatus() != -1);
    return out;
  }
  int h = 0;
};

std::vector<std::int32_t> progressseen;
void progress(std::int32_t k) { progressseen.push_back(k); }

TEST_F(Indices, AddAnIndexOverExistingRecords) {
  fill();
  std::vector<std::uint8_t> r = rec(3, 0, "");
  ASSERT_EQ(btRead(h, r.data()), 1);
  progressseen.clear();
  ASSERT_EQ(btAddInx(h, 8, 8, 1, progress), 1) << btErrText();
  EXPECT_EQ(progressseen, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(btCurrent(h, nullptr), 4);  // record of id 3 current again
  ASSERT_EQ(btAddInx(h, 4, 2, 3, nullptr), 1);
  sound(h);
  ASSERT_EQ(btSelect(h, 1), 1);
  EXPECT_EQ(order(), "24513");
  ASSERT_EQ(btSelect(h, 2), 1);
  EXPECT_EQ(order(), "52314");
  EXPECT_EQ(btSelect(h, 3), -1);
  // The header record lists all three; a reopened file has them.
  ASSERT_EQ(btClose(h), 1);
  std::string d = get("X.dt");
  EXPECT_EQ(le16(d, 198), 3);
  EXPECT_EQ(le16(d, 198 + 8), 8);
  EXPECT_EQ(le16(d, 198 + 14), 4);
  EXPECT_EQ(le16(get("X.nx1"), 91), 1);  // added indices allow duplicates
  h = btOpen("X");
  ASSERT_EQ(h, 1);
  sound(h);
  EXPECT_EQ(btSize(h), 5);
}

TEST_F(Indices, AddRefusals) {
  EXPECT_EQ(btAddInx(h, 100, 8, 0, nullptr), 0);
  EXPECT_STREQ(btErrText(), "btAddInx: Key size is bad");
  EXPECT_EQ(btAddInx(h, -1, 4, 0, nullptr), 0);
  EXPECT_EQ(btAddInx(h, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(btAddInx(h, 0, 18, 0, nullptr), 0);
  EXPECT_FALSE(exists("X.nx1"));
  ASSERT_EQ(btAddInx(h, 96, 8, 0, nullptr), 1);  // empty file: an empty index
  for (int i = 2; i < 10; ++i) ASSERT_EQ(btAddInx(h, 0, 4, 4, nullptr), 1);
  EXPECT_EQ(btAddInx(h, 0, 4, 4, nullptr), 0);
  EXPECT_STREQ(btErrText(), "btAddInx: Maximum number of indices already defined");
  sound(h);
}

// The operator's keys for the fake terminal: queued key codes and the
// answer of the message box.
struct Operator {
  std::vector<int> keys;
  bool boxescape = false;
  int boxes = 0;
  std::string boxtext;
  int boxattr = -1;
};
Operator op;

BtInterruptHooks fakehooks() {
  BtInterruptHooks hooks;
  hooks.keywaiting = [] { return !op.keys.empty(); };
  hooks.getkey = [] {
    int k = op.keys.front();
    op.keys.erase(op.keys.begin());
    return k;
  };
  hooks.msgbox = [](int attr, int, int, int, const char* text) {
    ++op.boxes;
    op.boxattr = attr;
    op.boxtext = text;
    return op.boxescape;
  };
  return hooks;
}

TEST_F(Indices, EscapeTwiceAbandonsTheBuild) {
  fill();
  op = Operator{};
  btSetInterruptHooks(fakehooks());
  op.keys = {'x'};
  progressseen.clear();
  // The ESC arrives while the third record is taken.
  BtProgress third = [](std::int32_t k) {
    if (k == 2) op.keys.push_back(27);
  };
  op.boxescape = true;
  EXPECT_EQ(btAddInx(h, 8, 8, 1, third), 0);
  EXPECT_STREQ(btErrText(), "btNext: Key clash..cannot continue with build");
  EXPECT_EQ(op.boxes, 1);
  EXPECT_EQ(op.boxattr, 4);
  EXPECT_EQ(op.boxtext, "Sorting interrupted. If you wish to continue\npress ENTER, otherwise press ESC to quit.");
  EXPECT_FALSE(exists("X.nx1"));
  EXPECT_EQ(fsys[0].count, 1);
  sound(h);
  // ENTER in the box lets it go on.
  op.keys.clear();
  op.boxescape = false;
  op.boxes = 0;
  EXPECT_EQ(btAddInx(h, 8, 8, 1, third), 1);
  EXPECT_EQ(op.boxes, 1);
  sound(h);
}

TEST_F(Indices, ABuildOverFilesThatDisagreeIsAbandoned) {
  fill();
  lioHeader(fsys[0].index[0]).nkeys = 9;  // promises more records than there are
  EXPECT_EQ(btAddInx(h, 8, 8, 1, nullptr), 0);
  EXPECT_FALSE(exists("X.nx1"));
  lioHeader(fsys[0].index[0]).nkeys = 5;
  sound(h);
}

TEST_F(Indices, DropAnIndexAndRenumberTheOthers) {
  fill();
  ASSERT_EQ(btAddInx(h, 8, 8, 1, nullptr), 1);
  ASSERT_EQ(btAddInx(h, 4, 2, 3, nullptr), 1);
  EXPECT_EQ(btDelInx(h, 3), 0);
  EXPECT_STREQ(btErrText(), "btDelInx: ");
  ASSERT_EQ(btSelect(h, 2), 1);
  ASSERT_EQ(btDelInx(h, 1), 1);
  EXPECT_TRUE(exists("X.nx0"));
  EXPECT_TRUE(exists("X.nx1"));
  EXPECT_FALSE(exists("X.nx2"));
  std::string d = (btSync(h), get("X.dt"));
  EXPECT_EQ(le16(d, 198), 2);
  EXPECT_EQ(le16(d, 198 + 8), 4);  // the former index 2: offset, length, type
  EXPECT_EQ(le16(d, 198 + 10), 2);
  EXPECT_EQ(le16(d, 198 + 12), 3);
  sound(h);
  // The current index was the last: index 0 is current, no current record.
  EXPECT_EQ(fsys[0].current, 0);
  EXPECT_EQ(btCurrent(h, nullptr), 0);
  ASSERT_EQ(btSelect(h, 1), 0);  // no current record to go back to
  EXPECT_EQ(order(), "52314");
  ASSERT_EQ(btDelInx(h, 0), 1);
  EXPECT_EQ(btDelInx(h, 0), 0);
  EXPECT_STREQ(btErrText(), "btDelInx: Cannot delete the only index!");
  ASSERT_EQ(btClose(h), 1);
  h = btOpen("X");
  ASSERT_EQ(h, 1);
  EXPECT_EQ(order(), "52314");
  sound(h);
}

TEST_F(Indices, ARenumberingThatFailsLeavesTheFileMarked) {
  fill();
  ASSERT_EQ(btAddInx(h, 8, 8, 1, nullptr), 1);
  ASSERT_EQ(btAddInx(h, 4, 2, 3, nullptr), 1);
  pc::faultfailnth(pc::FaultOp::rename, 1);
  EXPECT_EQ(btDelInx(h, 0), -1);
  EXPECT_STREQ(btErrText(), "btDelInx: could not renumber the index files");
  pc::faultreset();
  EXPECT_EQ(btClose(h), -1);
  EXPECT_EQ(le16(get("X.dt"), 10), 1);  // still marked as changing
  EXPECT_EQ(btOpen("X"), -1);
}

TEST_F(Indices, SizeCountsAndCrossChecks) {
  EXPECT_EQ(btSize(h), 0);
  for (std::uint32_t i = 1; i <= 3; ++i) ASSERT_EQ(btAdd(h, rec(i, 0, "n").data()), 1);
  EXPECT_EQ(btSize(h), 3);
  ASSERT_EQ(btAddInx(h, 8, 8, 1, nullptr), 1);
  lioHeader(fsys[0].index[1]).nkeys = 2;
  EXPECT_EQ(btSize(h), -1);
  EXPECT_STREQ(btErrText(), "btSize: Indices out of sync");
  lioHeader(fsys[0].index[1]).nkeys = 3;
  lioHeader(fsys[0].data).nrecs = 3;
  EXPECT_EQ(btSize(h), -1);
  EXPECT_STREQ(btErrText(), "btSize: Data file out of sync");
  lioHeader(fsys[0].data).nrecs = 4;
  // btSize does not clear an earlier error text.
  EXPECT_EQ(btSize(h), 3);
  EXPECT_STREQ(btErrText(), "btSize: Data file out of sync");
}

}  // namespace
