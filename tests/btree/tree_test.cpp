// Insertion and deletion in one index: splits, promotion, borrowing,
// merging, and the tree growing and shrinking at the root.
#include <array>
#include <vector>

#include "btree/nodecache.h"
#include "tree_fixture.h"

namespace {

class Tree : public TreeFile {};

const char* const leaf1to7 = "(10 20 30 40 50 60 70)";
const char* const leaf9to15 = "(90 100 110 120 130 140 150)";

TEST_F(Tree, FifteenAscendingKeysSplitTheRootLeaf) {
  range(10, 150);
  EXPECT_EQ(tree(), std::string("(") + leaf1to7 + " 80 " + leaf9to15 + ")");
  EXPECT_EQ(index().nrecs, 3u);
  EXPECT_EQ(index().nkeys, 15u);
  sound(h);
}

TEST_F(Tree, TheEighthOfFifteenGoesUp) {
  struct Case {
    std::uint32_t key;
    const char* shape;
    std::uint32_t next;  // the key after it (itself at the end)
  };
  const Case cases[] = {
      {75, "((10 20 30 40 50 60 70) 75 (80 90 100 110 120 130 140))", 80},  // the new key itself
      {65, "((10 20 30 40 50 60 65) 70 (80 90 100 110 120 130 140))", 70},
      {85, "((10 20 30 40 50 60 70) 80 (85 90 100 110 120 130 140))", 90},
      {5, "((5 10 20 30 40 50 60) 70 (80 90 100 110 120 130 140))", 10},
      {145, "((10 20 30 40 50 60 70) 80 (90 100 110 120 130 140 145))", 145},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TearDown();
    SetUp();
    range(10, 140);
    EXPECT_EQ(tree(), "(10 20 30 40 50 60 70 80 90 100 110 120 130 140)");
    ASSERT_EQ(btAdd(h, rec32(c.key).data()), 1);
    EXPECT_EQ(tree(), c.shape);
    sound(h);
    // The cursor stands on the new key after the split.
    std::vector<std::uint8_t> r(16);
    ASSERT_EQ(btNext(h, r.data()), 1);
    EXPECT_EQ(key32(r), c.next);
  }
}

TEST_F(Tree, ARootSplitAddsALevel) {
  range(1, 400, 1);
  const BtFileHeader& x = index();
  NodeImage root;
  ASSERT_EQ(nodLoad(slot(), static_cast<RecNo>(x.root), root), 0);
  NodeImage mid;
  ASSERT_EQ(nodLoad(slot(), root.child0, mid), 0);
  EXPECT_NE(mid.child0, 0);  // three levels
  nodRelease();
  sound(h);
}

TEST_F(Tree, ALeafBorrowsFromItsRightSibling) {
  range(10, 170);  // right leaf 90..170: 9 keys
  erase(10);
  EXPECT_EQ(tree(), "((20 30 40 50 60 70 80) 90 (100 110 120 130 140 150 160 170))");
  sound(h);
}

TEST_F(Tree, ALeafMergesWithItsRightSiblingAndTheRootGoes) {
  range(10, 150);
  erase(10);
  EXPECT_EQ(tree(), "(20 30 40 50 60 70 80 90 100 110 120 130 140 150)");
  EXPECT_EQ(index().nrecs, 1u);
  // The old root was freed last, after the merged-away leaf.
  std::string x;
  ASSERT_EQ(btSync(h), 1);
  x = get("T.nx0");
  std::uint32_t head = le32(x, 20);
  EXPECT_NE(head, index().root);
  std::size_t at = 198 + (head - 1) * 145;
  EXPECT_EQ(x.substr(at, 5), "\x1B" "del" "\x1B");
  std::uint32_t next = le32(x, at + 5);
  EXPECT_NE(next, 0u);
  EXPECT_EQ(le32(x, 198 + (next - 1) * 145 + 5), 0u);
  sound(h);
  // Freed nodes are used again, the most recent first: the split of the
  // full root leaf takes both, and the file does not grow.
  range(160, 160);
  EXPECT_EQ(index().root, next);
  EXPECT_EQ(index().freehead, 0u);
  ASSERT_EQ(btSync(h), 1);
  EXPECT_EQ(get("T.nx0").size(), 198u + 3 * 145);
}

TEST_F(Tree, TheRightmostLeafBorrowsFromOrMergesWithItsLeftSibling) {
  range(10, 150);
  addkeys(h, {1, 2});  // left leaf 1, 2, 10..70: 9 keys
  erase(150);
  EXPECT_EQ(tree(), "((1 2 10 20 30 40 50 60) 70 (80 90 100 110 120 130 140))");
  sound(h);
  erase(140);  // left sibling has 8: borrows one again
  EXPECT_EQ(tree(), "((1 2 10 20 30 40 50) 60 (70 80 90 100 110 120 130))");
  erase(130);  // now 7 on the left: merge into it
  EXPECT_EQ(tree(), "(1 2 10 20 30 40 50 60 70 80 90 100 110 120)");
  sound(h);
}

TEST_F(Tree, AKeyOfAnInnerNodeGivesWayToItsPredecessor) {
  range(10, 150);
  addkeys(h, {75});
  erase(80);
  EXPECT_EQ(tree(), "((10 20 30 40 50 60 70) 75 (90 100 110 120 130 140 150))");
  sound(h);
  erase(75);  // now the left leaf falls to 6 and merges
  EXPECT_EQ(tree(), "(10 20 30 40 50 60 70 90 100 110 120 130 140 150)");
  sound(h);
}

// A key taken out of a leaf that keeps enough keys: the entries after it
// move down one place, the bytes after the new last entry stay as they
// were (the old last entry's), and the record after it becomes current.
TEST_F(Tree, AKeyLeavesItsLeafAsTheNodeLayoutSays) {
  range(10, 100);
  erase(30);
  EXPECT_EQ(tree(), "(10 20 40 50 60 70 80 90 100)");
  std::array<std::uint8_t, bt::maxnode> node{};
  ASSERT_EQ(cachePeek(slot(), static_cast<RecNo>(index().root), node.data()), 1);
  EXPECT_EQ(node[0], 9);
  const std::uint8_t* key2 = node.data() + bt::entryoffset(4, 2);
  const std::uint8_t* stale = node.data() + bt::entryoffset(4, 9);
  EXPECT_EQ(key2[0], 40);
  EXPECT_EQ(stale[0], 100);  // the old entry 9, key 100 with its record number
  EXPECT_EQ(std::vector<std::uint8_t>(stale + 4, stale + 10), std::vector<std::uint8_t>(stale - 6, stale));
  std::vector<std::uint8_t> r(rec32(0).size());
  ASSERT_GT(btCurrent(h, r.data()), 0);
  EXPECT_EQ(r, rec32(40));
  sound(h);
}

TEST_F(Tree, DeletingTheOnlyKeyEmptiesTheTree) {
  range(10, 10);
  erase(10);
  EXPECT_EQ(index().root, 0u);
  EXPECT_EQ(index().nkeys, 0u);
  EXPECT_EQ(index().nrecs, 0u);
  EXPECT_EQ(index().freehead, 1u);
  EXPECT_EQ(btCurrent(h, nullptr), 0);
  sound(h);
}

TEST_F(Tree, InnerLevelsBorrowAndMergeToo) {
  // Three levels, then everything out again from both ends and the middle.
  range(1, 600, 1);
  sound(h);
  for (std::uint32_t k = 1; k <= 200; ++k) erase(k);
  sound(h);
  for (std::uint32_t k = 600; k > 400; --k) erase(k);
  sound(h);
  for (std::uint32_t k = 201; k <= 400; k += 2) erase(k);
  sound(h);
  for (std::uint32_t k = 202; k <= 400; k += 2) erase(k);
  EXPECT_EQ(index().root, 0u);
  EXPECT_EQ(index().nrecs, 0u);
  sound(h);
}

}  // namespace
