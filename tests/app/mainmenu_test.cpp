// The main menu screen and legend, cell by cell where it matters.
#include "app/mainmenu.h"
#include "app_fixture.h"
#include "term/attrs.h"
#include "term/video.h"

namespace {

class MainMenuScreen : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    calmonth = 3;
    calyear = 2026;
    openterminal();
  }
  // The attribute with its foreground and background halves exchanged: 0x1E gives 0xE1. The cast
  // drops the bits that the left shift pushes above the byte.
  static std::uint8_t swapped(int entry) {
    const std::uint8_t a = ttyattr(entry);
    return static_cast<std::uint8_t>((a << 4) | (a >> 4));
  }
};

}  // namespace

TEST_F(MainMenuScreen, TitleVersionShadingAndFrame) {
  mainmenuscreen();
  EXPECT_EQ(text(1, 1, 9), "MAIN MENU");
  EXPECT_EQ(attr(1, 1), ttyattr(10));
  EXPECT_EQ(text(1, 31, 48), "CALENDAR GENERATOR");
  EXPECT_EQ(attr(1, 31), ttyattr(13));
  EXPECT_EQ(text(1, 61, 80), "    MONDAY 16 Mar 26");
  EXPECT_EQ(text(2), std::string(69, ' ') + "VERSION 3.1");
  EXPECT_EQ(attr(2, 80), ttyattr(9));
  // The four corners of the shaded area, rows 3 to 23, and two cells beside the frame, which spans
  // columns 22 to 59.
  for (const auto& [row, col] : {std::pair{3, 1}, {3, 80}, {23, 1}, {23, 80}, {13, 21}, {8, 62}}) {
    EXPECT_EQ(static_cast<std::uint8_t>(ch(row, col)), 176) << row << "," << col;
    EXPECT_EQ(attr(row, col), ttyattr(3)) << row << "," << col;
  }
  // Adding 8 sets the bright bit of a foreground colour below 8.
  const auto frame = static_cast<std::uint8_t>(ttyattr(3) + 8);
  EXPECT_EQ(static_cast<std::uint8_t>(ch(4, 22)), 201);
  EXPECT_EQ(static_cast<std::uint8_t>(ch(4, 59)), 187);
  EXPECT_EQ(static_cast<std::uint8_t>(ch(12, 22)), 200);
  EXPECT_EQ(static_cast<std::uint8_t>(ch(12, 59)), 188);
  EXPECT_EQ(static_cast<std::uint8_t>(ch(8, 22)), 186);
  EXPECT_EQ(attr(4, 22), frame);
  EXPECT_EQ(ch(10, 30), ' ');
  EXPECT_EQ(attr(10, 30), frame);
  EXPECT_EQ(attr(13, 60), ttyattr(22)) << "drop shadow below the frame";
}

TEST_F(MainMenuScreen, MonthAndSelectionCount) {
  mainmenuscreen();
  EXPECT_EQ(text(5, 43, 54), "(March 2026)");
  EXPECT_EQ(attr(5, 43), ttyattr(13));
  EXPECT_EQ(text(7, 43, 54), "(0 selected)");
  EXPECT_EQ(attr(7, 54), ttyattr(13));
  calmonth = 12;
  calyear = 1999;
  // Four entries with flags 0, 1 and 3 set: entry 0 stands for <All>, so the count is 2. The
  // second call to mainmenuscreen() must pick up the changed globals.
  dbcount = 4;
  dbselected[0] = dbselected[1] = dbselected[3] = 1;
  mainmenuscreen();
  EXPECT_EQ(text(5, 43, 57), "(December 1999)");
  EXPECT_EQ(text(7, 43, 54), "(2 selected)") << "<All> is not counted";
}

TEST_F(MainMenuScreen, LegendKeysAndDescriptions) {
  keylegend();
  // The three legends start in columns 1, 24 and 46 and the last blank is in column 75.
  EXPECT_EQ(text(25, 1, 75), "ESC-Exit " + std::string(14, ' ') + "F1-Help " + std::string(14, ' ') +
                                 "F2-SaveScreen " + std::string(16, ' '));
  // Samples the edges of each part. For ESC-Exit the key, columns 1 to 3, is in swapped(2), the
  // hyphen and word, 4 to 8, in swapped(3), and the blanks from 9 on in plain ttyattr(3).
  const struct {
    int col;
    std::uint8_t attr;
  } cells[] = {
      {1, swapped(2)},  {3, swapped(2)},  {4, swapped(3)}, {8, swapped(3)},  {9, ttyattr(3)},
      {10, ttyattr(3)}, {23, ttyattr(3)}, {24, swapped(2)}, {25, swapped(2)}, {26, swapped(3)},
      {30, swapped(3)}, {46, swapped(2)}, {48, swapped(3)}, {49, swapped(3)}, {58, swapped(3)},
      {59, ttyattr(3)}, {75, ttyattr(3)},
  };
  for (const auto& c : cells) EXPECT_EQ(attr(25, c.col), c.attr) << "column " << c.col;
}
