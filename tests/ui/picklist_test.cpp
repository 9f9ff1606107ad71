/*
 * Runs the pop-up list on scripted keys and checks the choice, the global field variables it
 * leaves behind and the cells it draws. Keys and steps are queued before picklist is called,
 * because the call does not return until a key ends it. A step given to then looks at the screen
 * while the list is open and must press a further key so that the list can go on. What is on the
 * screen after the return shows whether the list cleaned up after itself.
 */
#include "ui/picklist.h"

#include "term/frames.h"
#include "ui/ui_fixture.h"

namespace {

using namespace word;

// The arrays end with a null pointer, which is the only mark of their length; picklist is given no
// count.
const char* const outputs[] = {"Screen", "Printer", "Capturefile", nullptr};
const char* const shared[] = {"Alpha", "Beta", "Apple", nullptr};
// Empty lines cannot be chosen but keep their place in the numbering: "One" is 2 and "Three" is 4.
const char* const gaps[] = {"", "One", "", "Three", "", nullptr};
const char* const yesno[] = {"No", "Yes", nullptr};

struct ListCase {
  const char* name;
  const char* const* options;
  int deflt;
  Keys keys;
  // Positions count from 1, so 0 is free to mean that the list was left without a choice.
  int returned;  // also fieldchoice
  // 'e' when an option was taken, 's' for Esc, 'r' for Tab and Right, 'l' for Shift-Tab and Left.
  char exit;
  int entered;
  int escape;
};

// Ui is already a test fixture, so the parameter comes from WithParamInterface; TestWithParam
// would add a second Test base.
class ListKeys : public Ui, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListKeys, TakeOrLeave) {
  const ListCase& c = GetParam();
  press(c.keys);
  // No case expects 7 or 'x', so a variable that picklist fails to set is noticed.
  fieldentered = 7;
  fieldexit = 'x';
  EXPECT_EQ(picklist(c.options, 10, 30, c.deflt, "which", ""), c.returned);
  EXPECT_EQ(fieldchoice, c.returned);
  EXPECT_EQ(fieldexit, c.exit);
  EXPECT_EQ(fieldentered, c.entered);
  EXPECT_EQ(escapeflag, c.escape);
  EXPECT_STREQ(helptopic, "which");
  // The list must have used exactly the keys of the case; one left over means that it closed too
  // early.
  EXPECT_EQ(pc::script::pendingkeys(), 0u);
}

// A letter that only one option starts with takes it without Enter. A shared letter just moves to
// the next match: in the shared list "a" goes from Alpha to Apple, a second "a" goes back to
// Alpha, and Enter is still needed. A default that is 0, too large or on an empty line falls to a
// line that can be chosen. In the No/Yes list the digits 0 and 1 take the first and second line;
// elsewhere they do nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListKeys,
    ::testing::Values(
        ListCase{"EnterTakesTheDefault", outputs, 2, Keys{enter}, 2, 'e', 1, 0},
        ListCase{"DefaultZeroIsTheFirst", outputs, 0, Keys{enter}, 1, 'e', 1, 0},
        ListCase{"DefaultOutOfRangeIsTheFirst", outputs, 9, Keys{enter}, 1, 'e', 1, 0},
        ListCase{"LetterTakesAtOnce", outputs, 1, typed("c"), 3, 'e', 1, 0},
        ListCase{"CapitalLetter", outputs, 3, typed("S"), 1, 'e', 1, 0},
        ListCase{"DownDown", outputs, 1, Keys{down, down, enter}, 3, 'e', 1, 0},
        ListCase{"DownFromTheLastWraps", outputs, 3, Keys{down, enter}, 1, 'e', 1, 0},
        ListCase{"UpFromTheFirstWraps", outputs, 1, Keys{up, enter}, 3, 'e', 1, 0},
        ListCase{"Home", outputs, 3, Keys{home, enter}, 1, 'e', 1, 0},
        ListCase{"Esc", outputs, 2, Keys{down, esc}, 0, 's', 0, 1},
        ListCase{"Tab", outputs, 2, Keys{tab}, 0, 'r', 0, 0},
        ListCase{"Right", outputs, 2, Keys{right}, 0, 'r', 0, 0},
        ListCase{"Left", outputs, 2, Keys{left}, 0, 'l', 0, 0},
        ListCase{"ShiftTab", outputs, 2, Keys{shifttab}, 0, 'l', 0, 0},
        ListCase{"UnknownKeysRing", outputs, 1, typed("x9-") + Keys{pgdn, enter}, 1, 'e', 1, 0},
        ListCase{"SharedLetterMovesOnly", shared, 1, typed("a") + Keys{enter}, 3, 'e', 1, 0},
        ListCase{"SharedLetterWrapsRound", shared, 1, typed("aa") + Keys{enter}, 1, 'e', 1, 0},
        ListCase{"SharedLetterFromElsewhere", shared, 2, typed("A") + Keys{enter}, 3, 'e', 1, 0},
        ListCase{"DefaultOnAnEmptyLine", gaps, 1, Keys{enter}, 2, 'e', 1, 0},
        ListCase{"DownPassesEmptyLines", gaps, 2, Keys{down, enter}, 4, 'e', 1, 0},
        ListCase{"DownWrapsOverEmptyLines", gaps, 4, Keys{down, enter}, 2, 'e', 1, 0},
        ListCase{"UpWrapsOverEmptyLines", gaps, 2, Keys{up, enter}, 4, 'e', 1, 0},
        ListCase{"HomeSkipsEmptyLines", gaps, 4, Keys{home, enter}, 2, 'e', 1, 0},
        ListCase{"DigitZeroIsNo", yesno, 2, typed("0"), 1, 'e', 1, 0},
        ListCase{"DigitOneIsYes", yesno, 1, typed("1"), 2, 'e', 1, 0},
        ListCase{"LetterN", yesno, 2, typed("n"), 1, 'e', 1, 0},
        ListCase{"LetterY", yesno, 1, typed("y"), 2, 'e', 1, 0},
        ListCase{"DigitsOnlyInYesNoMode", outputs, 1, typed("1") + Keys{enter}, 1, 'e', 1, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Ui, ListGeometryColoursAndKeyHelp) {
  then([] {
    // Frame from (18, 25), 5 rows and 15 columns: m = 11, k = 3.
    EXPECT_EQ(ch(18, 25), 0xC9);
    // The longest option has 11 letters; a blank and a border on each side make 15 columns, 25 to
    // 39. Three options and two borders make rows 18 to 22.
    EXPECT_EQ(ch(18, 39), 0xBB);
    EXPECT_EQ(ch(22, 25), 0xC8);
    EXPECT_EQ(ch(22, 39), 0xBC);
    EXPECT_EQ(attr(18, 25), ttyattr(10));
    EXPECT_EQ(text(18, 26, 13), std::string(13, '\xCD'));  // no title
    EXPECT_EQ(text(19, 26, 13), " Screen      ");
    EXPECT_EQ(text(20, 26, 13), " Printer     ");
    EXPECT_EQ(text(21, 26, 13), " Capturefile ");
    // The highlight covers all 13 inner cells, so the key letter loses its own colour while its
    // line is selected.
    for (int c = 26; c <= 38; ++c) EXPECT_EQ(attr(20, c), ttyattr(24)) << c;  // the default
    EXPECT_EQ(attr(19, 26), ttyattr(3));
    EXPECT_EQ(attr(19, 27), ttyattr(13));  // the key letter
    EXPECT_EQ(attr(19, 28), ttyattr(3));
    EXPECT_EQ(attr(21, 27), ttyattr(13));
    EXPECT_EQ(attr(23, 27), ttyattr(22));  // the shadow under the frame
    EXPECT_EQ(attr(20, 40), ttyattr(22));
    // Codes 0x18 and 0x19 are the up and down arrows in the PC character set.
    EXPECT_EQ(message(), "ENTER to select. \x18\x19 to change selection.");
    EXPECT_EQ(attr(24, 1), ttyattr(13));
    EXPECT_EQ(attr(24, 6), ttyattr(11));
    EXPECT_EQ(attr(24, 18), ttyattr(13));
    EXPECT_EQ(attr(24, 21), ttyattr(11));
    EXPECT_FALSE(pc::script::cursorvisible());
    press(Keys{down});
  });
  then([] {
    // The line that was left gets both its plain colour and its key letter colour back.
    EXPECT_EQ(attr(20, 26), ttyattr(3));
    EXPECT_EQ(attr(20, 27), ttyattr(13));
    for (int c = 26; c <= 38; ++c) EXPECT_EQ(attr(21, c), ttyattr(24)) << c;
    press(Keys{esc});
  });
  picklist(outputs, 18, 25, 2, "emit_where", "");
  ttyflush();
  EXPECT_EQ(message(), "");
  EXPECT_TRUE(pc::script::cursorvisible());
}

TEST_F(Ui, ListPutsBackTheScreenItCovered) {
  pattern();
  press(Keys{down, enter});
  // The title and a move of the highlight are included, so the restore is checked after redrawing
  // and not just after opening.
  EXPECT_EQ(picklist(outputs, 5, 2, 1, "x", "WHERE"), 2);
  EXPECT_TRUE(patternintact());
}

TEST_F(Ui, TitleShowsOnlyWhenShorterThanTheLongestOption) {
  // The title needs fewer letters than the longest option: WHERE has 5 against 11 and is shown,
  // while DESTINATION has exactly 11 and is left out. The shown title has a blank on each side and
  // begins after one line character.
  struct {
    const char* title;
    const char* top;
  } cases[] = {{"WHERE", "\xCD WHERE \xCD\xCD\xCD\xCD\xCD"}, {"DESTINATION", "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"},
               {"LONGER TITLE", "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"}};
  for (const auto& c : cases) {
    // The step refers to the loop's c, which works because picklist runs it before the iteration
    // ends.
    then([&] {
      EXPECT_EQ(text(5, 26, 13), c.top) << c.title;
      if (c.title[0] == 'W') {
        EXPECT_EQ(attr(5, 28), ttyattr(13));
      }
      press(Keys{esc});
    });
    picklist(outputs, 5, 25, 1, "x", c.title);
  }
}

TEST_F(Ui, ThreeDimensionalFrameStaysInsideTheSavedArea) {
  pattern();
  // Drawn in this style at column 2, near the screen edge, the list must still give back the whole
  // pattern, so it may paint nothing outside the cells it saved.
  ttyuse3d();
  press(Keys{esc});
  picklist(outputs, 5, 2, 1, "x", "");
  EXPECT_TRUE(patternintact());
}

}  // namespace
