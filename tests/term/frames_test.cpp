// Frames, shadows, the 3-D style, dividers, rectangles and the highlight bar.
#include <string>
#include <vector>

#include "term/bar.h"
#include "term/frames.h"
#include "term/rects.h"
#include "term/settings.h"
#include "term_fixture.h"

namespace {

// Fills the screen with dots in attribute 0x07, draws on it, and reads single cells back. Because
// the background is known, a dot still in place shows that a call left the character alone, and an
// attribute other than 0x07 shows where it painted.
class Frames : public Term {
 protected:
  // The base setup and open() come first, since the dots are written through the terminal layer
  // itself.
  void SetUp() override {
    Term::SetUp();
    open();
    // A readable background, so that shadows can be told from the frame.
    for (int r = 1; r <= 25; ++r) ttyputsat(r, 1, 0x07, std::string(80, '.').c_str());
  }
  static std::uint8_t u8(int c) { return static_cast<std::uint8_t>(c); }
  // Which columns of a row carry the attribute.
  static std::vector<int> columns(int row, std::uint8_t a) {
    // Columns are collected in rising order, so the result compares directly with range(); an
    // empty vector means that no cell of the row has the attribute.
    std::vector<int> cols;
    for (int c = 1; c <= 80; ++c)
      if (attr(row, c) == a) cols.push_back(c);
    return cols;
  }
  // Both ends are included: range(60, 61) is {60, 61}.
  static std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int c = from; c <= to; ++c) v.push_back(c);
    return v;
  }
  // Takes ints because a code such as 0xC9 does not fit a signed char and would be rejected as a
  // narrowing conversion in a braced list of chars.
  static std::string chars(std::initializer_list<int> cs) {
    std::string s;
    for (int c : cs) s += static_cast<char>(c);
    return s;
  }
};

TEST_F(Frames, DoubleFrameWithShadow) {
  // Height 8 and width 37 are distances to the far edge, not counts: the frame covers rows 4 to 12
  // and columns 22 to 59, which is 9 rows by 38 columns.
  ttybox(0x1F, 4, 22, 8, 37, 1, 1);
  EXPECT_EQ(text(4, 22, 59), chars({0xC9}) + std::string(36, '\xCD') + chars({0xBB}));
  EXPECT_EQ(text(12, 22, 59), chars({0xC8}) + std::string(36, '\xCD') + chars({0xBC}));
  for (int r = 5; r <= 11; ++r) {
    EXPECT_EQ(ch(r, 22), '\xBA') << r;
    EXPECT_EQ(ch(r, 59), '\xBA') << r;
    EXPECT_EQ(ch(r, 40), '.') << "the inside is not touched";
  }
  // The shadow lies one row down and two columns to the right, hence columns 60 and 61 from row 5
  // on, and row 13 from column 24 to 61.
  std::uint8_t shadow = ttyattr(22);
  EXPECT_TRUE(columns(4, shadow).empty());
  for (int r = 5; r <= 12; ++r) EXPECT_EQ(columns(r, shadow), range(60, 61)) << r;
  EXPECT_EQ(columns(13, shadow), range(24, 61));
  EXPECT_EQ(text(13, 24, 61), std::string(38, '.')) << "the characters under a shadow stay";
  EXPECT_TRUE(columns(14, shadow).empty());
  EXPECT_EQ(attr(4, 22), 0x1F);
}

TEST_F(Frames, SingleAndBlankStylesWithoutShadow) {
  struct Style {
    int style;
    std::string top, bottom;
    char side;
  };
  for (const Style& s : {Style{0, chars({0xDA, 0xC4, 0xC4, 0xBF}), chars({0xC0, 0xC4, 0xC4, 0xD9}), '\xB3'},
                         Style{2, "    ", "    ", ' '}}) {
    ttybox(0x30, 2, 2, 3, 3, s.style, 0);
    EXPECT_EQ(text(2, 2, 5), s.top) << s.style;
    EXPECT_EQ(text(5, 2, 5), s.bottom) << s.style;
    // The dots between the sides show that even the blank style leaves the inside as it was.
    EXPECT_EQ(text(3, 2, 5), std::string(1, s.side) + ".." + s.side) << s.style;
    // A shadow would have coloured row 6 from column 4 and columns 6 and 7 beside the frame.
    EXPECT_TRUE(columns(6, ttyattr(22)).empty());
    EXPECT_EQ(attr(3, 6), 0x07);
  }
}

TEST_F(Frames, ThreeDimensionalFrameReplacesTheDoubleOneWhenSwitchedOn) {
  // The scheme alone does not switch the style on; ttyis3d() stays 0 until ttyuse3d() has been
  // called.
  ttysettings.colourscheme = 2;
  EXPECT_EQ(ttyis3d(), 0);
  ttyuse3d();
  ASSERT_EQ(ttyis3d(), 1);
  ttybox(0x1F, 4, 22, 8, 37, 1, 0);  // shadow argument ignored
  // The frame takes table entry 23 instead of the 0x1F passed in, and its shadow takes entry 25
  // instead of 22.
  std::uint8_t frame = ttyattr(23), shadow = ttyattr(25);
  // The same rectangle as in the double frame test now reaches one column further on both sides,
  // 21 to 60, and its side shadow is one column wide instead of two.
  EXPECT_EQ(text(4, 21, 60), " " + std::string(37, '\xDC') + " " + chars({0xDB}));
  EXPECT_EQ(text(12, 21, 60), std::string(39, '\xDC') + chars({0xDB}));
  for (int r = 5; r <= 11; ++r) {
    EXPECT_EQ(text(r, 21, 22), chars({' ', 0xDB})) << r;
    EXPECT_EQ(text(r, 59, 60), chars({' ', 0xDB})) << r;
    EXPECT_EQ(columns(r, frame), (std::vector<int>{21, 22, 59, 60})) << r;
  }
  EXPECT_EQ(columns(4, frame), range(21, 60));
  EXPECT_EQ(columns(12, frame), range(21, 60));
  for (int r = 5; r <= 12; ++r) EXPECT_EQ(columns(r, shadow), std::vector<int>{61}) << r;
  EXPECT_EQ(columns(13, shadow), range(23, 61));
  EXPECT_TRUE(columns(4, shadow).empty());
}

TEST_F(Frames, SchemesOneFiveAndSevenKeepDoubleFrames) {
  // Called once, before any scheme is chosen: ttyis3d() follows the scheme in force when it is
  // asked, so changing to 6 below turns the style on without a second call.
  ttyuse3d();
  for (std::uint8_t scheme : {std::uint8_t{1}, std::uint8_t{5}, std::uint8_t{7}}) {
    ttysettings.colourscheme = scheme;
    // The cast makes the stream print a number; a std::uint8_t would come out as a character.
    EXPECT_EQ(ttyis3d(), 0) << int(scheme);
    ttybox(0x07, 2, 10, 2, 5, 1, 0);
    EXPECT_EQ(ch(2, 10), '\xC9') << int(scheme);
  }
  ttysettings.colourscheme = 6;
  EXPECT_EQ(ttyis3d(), 1);
}

TEST_F(Frames, DividersInEveryStyle) {
  struct Line {
    int style;
    std::string drawn;  // columns 10 to 15
  };
  for (const Line& l : {Line{0, chars({0xC3, 0xC4, 0xC4, 0xC4, 0xC4, 0xB4})},
                        Line{1, chars({0xCC, 0xCD, 0xCD, 0xCD, 0xCD, 0xB9})},
                        Line{2, chars({0xC7, 0xC4, 0xC4, 0xC4, 0xC4, 0xB6})}}) {
    // Width 5 is again a distance, so the line runs from column 10 to 15, both junctions included,
    // and column 16 keeps its dot.
    ttyhline(0x1B, 7, 10, 5, l.style);
    EXPECT_EQ(text(7, 10, 15), l.drawn) << l.style;
    EXPECT_EQ(attr(7, 15), 0x1B) << l.style;
    EXPECT_EQ(ch(7, 16), '.') << l.style;
  }
  ttyuse3d();
  ttyhline(0x1B, 8, 10, 5, 1);
  EXPECT_EQ(text(8, 10, 15), std::string(5, '\xDC') + ".") << "the 3-D line ends at col + width - 1";
  // As with the 3-D frame, the colour comes from entry 23 and not from the 0x1B argument.
  EXPECT_EQ(attr(8, 10), ttyattr(23));
}

TEST_F(Frames, FillAndAttributeChanges) {
  // Here 2 and 4 are true counts, unlike in ttybox: rows 3 and 4, columns 5 to 8.
  ttyfillrect(0x2E, 3, 5, 2, 4);
  EXPECT_EQ(text(3, 4, 9), ".    .");
  EXPECT_EQ(text(4, 4, 9), ".    .");
  EXPECT_EQ(ch(5, 5), '.');
  EXPECT_EQ(attr(4, 8), 0x2E);
  ttymove(10, 78);
  // Five cells from column 78 would end at 82. Characters and position stay as they were.
  ttyattrs(0x70, 5);  // stops at column 80
  EXPECT_EQ(columns(10, 0x70), range(78, 80));
  EXPECT_EQ(ch(10, 78), '.');
  EXPECT_EQ(ttycol(), 78);
  ttysetattr(0x4F);
  // A cell holds the attribute in its high byte and the character in its low byte: 0x4F over '.',
  // which is 0x2E.
  EXPECT_EQ(cell(10, 78), 0x4F2E);
}

TEST_F(Frames, RestoringASavedRectangleSendsOnlyWhatDiffers) {
  // Brings the display level with the shadow screen, so that later differences come from this
  // test.
  ttyflush();
  std::vector<Cell> buffer(5 * 10);
  ttysave(buffer.data(), 3, 70, 5, 10);
  EXPECT_EQ(buffer[0], 0x072E);
  ttyputsat(4, 71, 0x4F, "popup");
  ttyrestore(buffer.data(), 3, 70, 5, 10);
  for (int r = 3; r <= 7; ++r) EXPECT_EQ(text(r, 70, 79), std::string(10, '.')) << r;
  // ttydirty counts from 0: index 2 is row 3, and 69 to 78 are columns 70 to 79. The row is marked
  // over the full width of the rectangle although "popup" touched row 4.
  EXPECT_EQ(ttydirty(2).low, 69);
  EXPECT_EQ(ttydirty(2).high, 78);
  pokevram(3, 70, 0x5A5A);  // a cell the restore leaves equal to the display
  ttyflush();
  // The marker was written behind the back of the flush. It survives because the flush compares
  // cells inside the marked span and skips equal ones.
  EXPECT_EQ(vram(3, 70), 0x5A5A);
  EXPECT_EQ(vram(4, 71), 0x072E);
}

TEST_F(Frames, ARectangleOffTheScreenIsClipped) {
  // The rectangle covers rows 49 to 52 and columns 77 to 82, of which rows 49 and 50 and columns
  // 77 to 80 exist. Clipping does not change the layout: a cell stays at (row - 49) * 6 + (col -
  // 77), so column 81 is index 4 and row 51 starts at 12.
  std::vector<Cell> buffer(4 * 6, 0x1111);
  ttysave(buffer.data(), 49, 77, 4, 6);
  EXPECT_EQ(buffer[0], 0) << "row 49, column 77";
  EXPECT_EQ(buffer[4], 0x1111) << "column 81 is not read";
  EXPECT_EQ(buffer[12], 0x1111) << "row 51 is not read";
  std::fill(buffer.begin(), buffer.end(), Cell{0x2222});
  ttyrestore(buffer.data(), 49, 77, 4, 6);
  // ttycell counts from 0, so these are column 80 of rows 49 and 50.
  EXPECT_EQ(ttycell(48, 79), 0x2222);
  EXPECT_EQ(ttycell(49, 79), 0x2222);
}

class Bar : public Frames {
 protected:
  // Masks off bit 7, the blink bit, because the bar is drawn without it.
  std::uint8_t bar() const { return static_cast<std::uint8_t>(ttyattr(24) & 0x7F); }
};

TEST_F(Bar, WidthIsAtLeastTwoAndCutAtColumnEighty) {
  ttybar(5, 10, 1);
  EXPECT_EQ(columns(5, bar()), range(10, 11));
  // Showing a bar elsewhere takes the old one away: columns 10 and 11 no longer match.
  ttybar(5, 79, 10);
  EXPECT_EQ(columns(5, bar()), range(79, 80));
  EXPECT_EQ(text(5, 79, 80), "..");
  ttybar(0, 10, 5);
  ttybar(26, 10, 5);
  ttybar(6, 81, 5);
  EXPECT_EQ(columns(5, bar()), range(79, 80)) << "off-screen bars leave the old one";
  ttybaroff();
  EXPECT_TRUE(columns(5, bar()).empty());
  EXPECT_EQ(attr(5, 79), 0x07);
}

TEST_F(Bar, MovingTheBarRestoresTheItemWithoutBlink) {
  ttyputsat(8, 3, 0x9E, "Monthly");
  ttyputsat(9, 3, 0x1E, "Today");
  ttybar(8, 3, 7);
  EXPECT_EQ(columns(8, bar()), range(3, 9));
  ttybar(9, 3, 5);
  // The item was written in 0x9E and comes back as 0x1E, which is 0x9E without bit 7.
  EXPECT_EQ(columns(8, 0x1E), range(3, 9));
  EXPECT_EQ(text(8, 3, 9), "Monthly");
  ttybaroff();
  EXPECT_EQ(columns(9, 0x1E), range(3, 7));
  ttybaroff();  // nothing shown: nothing changes
  EXPECT_EQ(columns(9, 0x1E), range(3, 7));
}

TEST_F(Bar, TheBarTakesEntryTwentyFourWithoutBlink) {
  ttysettings.colourscheme = 8;
  ttyvideo();
  ttybar(2, 2, 3);
  // Compared with a literal instead of bar(), so the expected value does not come from the
  // helper's own mask.
  EXPECT_EQ(attr(2, 2), 0x0F);
}

}  // namespace
