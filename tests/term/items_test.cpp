// The item position table and moving between the entries of a list.
#include <string>
#include <vector>

#include "term/inputstate.h"
#include "term/items.h"
#include "term_fixture.h"

namespace {

// The database selection: "<All>" first, then 9-character names in
// columns 4, 19, 34, 49 and 64, filled from top to bottom, rows 6 to 8.
class Items : public ::testing::Test {
 protected:
  // Builds nine entries, each a two-digit row, a two-digit column and the text, and loads them
  // with itemtable(). The tests then ask itempos() for positions or itemmove() for the next item.
  void SetUp() override {
    ttyreset();
    texts = {"0604<All>    "};
    const int cols[] = {4, 19, 34};
    // Column 4 starts at row 7 because "<All>" already takes row 6 there.
    for (int c : cols)
      for (int r = (c == 4 ? 7 : 6); r <= 8; ++r) texts.push_back(entry(r, c, "NAME"));
    // Pointers are collected after texts is complete; a later push_back could move the strings and
    // leave them dangling.
    std::vector<const char*> list;
    for (const std::string& t : texts) list.push_back(t.c_str());
    list.push_back(nullptr);
    itemtable(list.data());
  }
  // entry(7, 4, "NAME") gives "0704NAME" padded with five blanks.
  static std::string entry(int row, int col, const char* name) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%02d%-9s", row, col, name);
    return buf;
  }
  // itemmove() reads the direction from the global fieldexit, so that is set first.
  int move(char exit, int cur) {
    fieldexit = exit;
    return itemmove(cur, last());
  }
  int last() const { return static_cast<int>(texts.size()); }
  std::vector<std::string> texts;
};

TEST_F(Items, EntriesGiveRowAndEndColumn) {
  // Items count from 1, and the end column is one past the text. Numbers outside the list give row
  // -1.
  EXPECT_EQ(itempos(1).row, 6);
  EXPECT_EQ(itempos(1).endcol, 4 + 9);
  EXPECT_EQ(itempos(4).row, 6);
  EXPECT_EQ(itempos(4).endcol, 19 + 9);
  EXPECT_EQ(itempos(0).row, -1);
  EXPECT_EQ(itempos(last() + 1).row, -1);
  // Row and column are parsed separately: a bad row still leaves a usable column, and a missing
  // column leaves the row.
  const char* odd[] = {"x612abc", "06", "", nullptr};
  itemtable(odd);
  EXPECT_EQ(itempos(1).row, -1);
  EXPECT_EQ(itempos(1).endcol, 12 + 3);
  EXPECT_EQ(itempos(2).row, 6);
  EXPECT_EQ(itempos(2).endcol, -1);
  EXPECT_EQ(itempos(3).endcol, -1);
}

TEST_F(Items, TheTableHoldsAtMost219Items) {
  std::vector<const char*> list(300, "0101x");
  list.push_back(nullptr);
  itemtable(list.data());
  EXPECT_EQ(itempos(219).row, 1);
  EXPECT_EQ(itempos(220).row, -1);
}

// Item numbers before and after the move; 0 is what 's' returns.
struct MoveCase {
  char exit;
  int cur, want;
};

TEST_F(Items, MovesByExitLetter) {
  // Items: 1 <All> (6,4); 2 (7,4); 3 (8,4); 4 (6,19); 5 (7,19); 6 (8,19);
  // 7 (6,34); 8 (7,34); 9 (8,34).
  for (MoveCase m : {MoveCase{'e', 1, 2}, MoveCase{'e', 9, 1}, MoveCase{'t', 4, 5}, MoveCase{'h', 7, 1},
                     MoveCase{'b', 1, 9}, MoveCase{'b', 5, 4}, MoveCase{'s', 5, 0}, MoveCase{'x', 5, 5},
                     MoveCase{0, 5, 5},
                     MoveCase{'r', 1, 4}, MoveCase{'r', 2, 5}, MoveCase{'r', 4, 7}, MoveCase{'r', 9, 1},
                     MoveCase{'r', 7, 8},   // nothing later on row 6: the next item
                     MoveCase{'l', 7, 4}, MoveCase{'l', 5, 2}, MoveCase{'l', 1, 9},
                     MoveCase{'l', 2, 1},   // nothing earlier on row 7: the previous item
                     MoveCase{'d', 4, 5}, MoveCase{'d', 6, 7}, MoveCase{'d', 9, 1},
                     MoveCase{'u', 5, 4}, MoveCase{'u', 1, 9}, MoveCase{'u', 4, 3}}) {
    EXPECT_EQ(move(m.exit, m.cur), m.want) << m.exit << " from " << m.cur;
  }
}

TEST_F(Items, UpAndDownAcceptNearbyColumns) {
  // The end columns are 13, 14, 18 and 10. Going down from item 2, both candidates are 4 columns
  // away from 14. Going up from item 4, item 1 is exactly 3 away and is still passed over.
  const char* list[] = {"0510abc", "0610abcd", "0710abcdefgh", "0809a", nullptr};
  itemtable(list);
  fieldexit = 'd';
  EXPECT_EQ(itemmove(1, 4), 2) << "end column 14 vs 13";
  EXPECT_EQ(itemmove(2, 4), 3) << "none within 3 columns: the next item";
  fieldexit = 'u';
  EXPECT_EQ(itemmove(4, 4), 3) << "none within 3: the previous item";
  EXPECT_EQ(itemmove(2, 4), 1);
}

}  // namespace
