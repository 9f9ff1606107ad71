// The screen save: screen.sav contents, translation and failures.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pc/faults.h"
#include "pc/scripted.h"
#include "term/regions.h"
#include "term/screensave.h"
#include "term/settings.h"
#include "term_fixture.h"

namespace {

// Each test here starts from a known screen: rows 1 to 24 hold blanks in attribute 7, and row 25
// holds zero cells up to the clock in its last five columns. A zero cell is not a blank, so an
// untouched row 25 is saved as 75 stars and the time.
class ScreenSave : public Term {
 protected:
  void SetUp() override {
    Term::SetUp();
    open();
    ttyclear(0x07);  // rows 1 to 24 blank; row 25 keeps its zero cells
    ttyclreol(0x07);
  }
  // Binary mode keeps the bytes as written, and a file that cannot be opened reads as an empty
  // string.
  static std::string file(const std::string& name = "screen.sav") {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::string separator() { return std::string(80, '*') + "\n"; }
  // What a save of a screen with these 25 rows adds.
  static std::string block(const std::string rows[25]) {
    // One block has 30 newlines: a star line, 25 rows, a star line and three empty lines.
    std::string s = separator();
    for (int r = 0; r < 25; ++r) s += rows[r] + "\n";
    return s + separator() + "\n\n\n";
  }
};

TEST_F(ScreenSave, AppendsTheDisplayedRowsWithoutTrailingBlanks) {
  ttyputsat(1, 1, 0x1E, "CALENDAR GENERATOR   ");
  ttyputsat(3, 10, 0x07, "x");
  // This call counts rows from 0, so 24 is row 25, while ttyputsat counts from 1. It clears the
  // zero cells and the clock, which would otherwise appear in the saved row.
  ttyblankrow(24, 0, 7);  // row 25 blank too
  ttyputsat(25, 76, 7, "12:00");
  ttymove(7, 7);
  screensave();
  std::string rows[25];
  rows[0] = "CALENDAR GENERATOR";
  rows[2] = std::string(9, ' ') + "x";
  rows[23] = "";  // the message line is written after the save
  rows[24] = std::string(75, ' ') + "12:00";
  EXPECT_EQ(file(), block(rows));
  // The message has 27 characters, and 53 blanks fill the row to 80. The text is in attribute 11
  // and the blanks are in attribute 3.
  EXPECT_EQ(pc::script::displayrow(24), "screen placed in screen.sav" + std::string(53, ' '));
  EXPECT_EQ(pc::script::displayattr(24, 1), ttyattr(11));
  EXPECT_EQ(pc::script::displayattr(24, 40), ttyattr(3));
  EXPECT_EQ(ttyrow(), 7);
  EXPECT_EQ(ttycol(), 7);

  std::string first = file();
  screensave();
  rows[23] = "screen placed in screen.sav";
  EXPECT_EQ(file(), first + block(rows)) << "appended";
}

TEST_F(ScreenSave, TwoSavesOfTheSameScreenAddTwoIdenticalBlocks) {
  ttyputsat(5, 5, 7, "same");
  // Row 24 must show the message before the first save. Without this line only the second block
  // would contain it, and the two halves would differ.
  ttymessage(ttyattr(11), "screen placed in screen.sav");
  screensave();
  screensave();
  std::string all = file();
  ASSERT_EQ(all.size() % 2, 0u);
  EXPECT_EQ(all.substr(0, all.size() / 2), all.substr(all.size() / 2));
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2 * (25 + 2 + 3));
}

TEST_F(ScreenSave, NeverWrittenCellsAndControlCharactersAreStars) {
  ttyputcat(2, 1, 7, 1);
  ttyputcat(2, 2, 7, 26);
  ttyputcat(2, 3, 7, 31);
  screensave();
  std::string all = file();
  std::size_t row2 = separator().size() + 1;  // after the separator and the empty row 1
  EXPECT_EQ(all.substr(row2, 4), "***\n");
  // The search starts at 1 to step over the opening separator, so it finds the closing one. Row 25
  // begins 81 bytes earlier: the clock ends in a digit, so the row keeps its 80 characters, plus
  // the newline.
  std::size_t row25 = all.find(std::string(80, '*') + "\n", 1) - 81;
  EXPECT_EQ(all.substr(row25, 75), std::string(75, '*')) << "zero cells on row 25, before the clock";
}

TEST_F(ScreenSave, LineDrawingIsTranslatedUnlessGraphcharsIsSet) {
  Cell row[80];
  std::string want;
  const std::pair<int, char> table[] = {
      {176, 'x'}, {177, 'o'}, {178, '*'}, {179, '|'}, {186, '|'}, {219, '|'}, {180, '+'}, {185, '+'},
      {187, '+'}, {188, '+'}, {191, '+'}, {192, '+'}, {193, '+'}, {194, '+'}, {195, '+'}, {197, '+'},
      {200, '+'}, {201, '+'}, {202, '+'}, {203, '+'}, {204, '+'}, {206, '+'}, {217, '+'}, {218, '+'},
      {181, '-'}, {184, '-'}, {189, '-'}, {190, '-'}, {196, '-'}, {198, '-'}, {199, '-'}, {205, '-'},
      {207, '-'}, {216, '-'}, {220, '-'}, {175, '\xAF'}, {221, '\xDD'}, {255, '\xFF'}, {32, ' '},
      {'A', 'A'}, {0, '*'}, {31, '*'}, {26, '*'}};
  std::size_t n = std::size(table);
  // The cells after the table are blanks and fall away as trailing ones. The last table entry, 26,
  // becomes a star in both modes, so the result has exactly n characters and the blank among the
  // entries stays.
  for (std::size_t i = 0; i < 80; ++i) row[i] = 0x0720;
  for (std::size_t i = 0; i < n; ++i) {
    row[i] = static_cast<Cell>(0x0700 | table[i].first);
    want += table[i].second;
  }
  EXPECT_EQ(screensaverow(row, false), want);
  std::string kept = screensaverow(row, true);
  ASSERT_EQ(kept.size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    // With the second argument true, codes such as 0, 31 and 196 pass through unchanged, but 26,
    // the DOS end-of-file character, is still replaced.
    char expect = table[i].first == 26 ? '*' : static_cast<char>(table[i].first);
    EXPECT_EQ(kept[i], expect) << table[i].first;
  }
}

TEST_F(ScreenSave, TheBlankTestIsMadeOnTheTranslatedCharacter) {
  Cell row[80];
  for (Cell& c : row) c = 0x0720;
  row[0] = 0x0741;
  row[79] = 0x0700;  // a zero cell: '*' when translated, kept as 0 otherwise
  EXPECT_EQ(screensaverow(row, false).size(), 80u);
  EXPECT_EQ(screensaverow(row, true).size(), 80u);
  EXPECT_EQ(screensaverow(row, true)[79], '\0');
  row[79] = 0x0720;
  EXPECT_EQ(screensaverow(row, false), "A");
}

TEST_F(ScreenSave, AFrameRowIsSavedAsPlusMinusAndBar) {
  ttyputsat(4, 1, 7, "\xC9\xCD\xCD\xBB \xB3 \xC3\xC4\xB4");
  screensave();
  std::string all = file();
  // The separator takes 81 bytes and the empty rows 1 to 3 take one newline each, so row 4 starts
  // at offset 84.
  std::size_t row4 = separator().size() + 3;
  EXPECT_EQ(all.substr(row4, 11), "+--+ | +-+\n");
}

TEST_F(ScreenSave, AReadOnlyFileGivesEmpty) {
  std::ofstream("screen.sav") << "old\n";
  chmod("screen.sav", 0444);
  screensave();
  EXPECT_EQ(file(), "old\n");
  EXPECT_EQ(pc::script::displayrow(24).substr(0, 18), "screen.sav: empty ");
}

TEST_F(ScreenSave, AFileThatCannotBeOpenedGivesEmpty) {
  std::ofstream("screen.sav") << "old\n";
  pc::faultfailnth(pc::FaultOp::open, 1);
  screensave();
  pc::faultreset();
  EXPECT_EQ(file(), "old\n");
  EXPECT_EQ(pc::script::displayrow(24).substr(0, 18), "screen.sav: empty ");
  EXPECT_EQ(pc::script::displayattr(24, 1), ttyattr(11));
}

TEST_F(ScreenSave, AFailedOrShortWriteStopsTheSaveAndKeepsWhatWasWritten) {
  ttyputsat(1, 1, 7, "first row");
  pc::faultfailnth(pc::FaultOp::write, 3);  // the separator, row 1, then row 2 fails
  screensave();
  EXPECT_EQ(file(), separator() + "first row\n");
  EXPECT_EQ(pc::faultcount(pc::FaultOp::write), 3) << "no writes after the failure";
  EXPECT_EQ(pc::script::displayrow(24).substr(0, 17), "screen.sav: empty");
  pc::faultreset();
  std::filesystem::remove("screen.sav");
  // The first write is cut to 10 bytes. The file was removed just above, so all it holds
  // afterwards is 10 of the separator's stars.
  pc::faultshortwrite(1, 10);
  screensave();
  EXPECT_EQ(file(), std::string(10, '*'));
  EXPECT_EQ(pc::script::displayrow(24).substr(0, 17), "screen.sav: empty");
  pc::faultreset();
}

TEST_F(ScreenSave, TheDirectoryIsUsedWhenSet) {
  std::filesystem::create_directory("keep");
  screensavedir("keep");
  screensave();
  EXPECT_TRUE(std::filesystem::exists("keep/screen.sav"));
  EXPECT_FALSE(std::filesystem::exists("screen.sav"));
  screensavedir("missing");
  screensave();
  EXPECT_EQ(pc::script::displayrow(24).substr(0, 17), "screen.sav: empty");
}

TEST_F(ScreenSave, RepcharClampsItsCount) {
  EXPECT_EQ(std::string(repchar(3, '-')), "---");
  // The count is held between 0 and 80: -5 gives an empty string and 200 gives the width of one
  // screen row.
  EXPECT_EQ(std::string(repchar(-5, '-')), "");
  EXPECT_EQ(std::string(repchar(200, '=')), std::string(80, '='));
}

}  // namespace
