/*
 * Drives fieldedit and the functions around it with scripted keys and checks the screen and the
 * results left in globals such as fieldbuf and fieldexit. Keys queued with press are used first; a
 * stage queued with then runs in the middle of the call, once the field waits with no keys left,
 * and usually queues the keys that let the call go on. The first keys or stages must therefore be
 * in place before fieldedit is called, as it returns when a key ends the field. A table covers
 * editing and exit keys; separate tests cover drawing, placement, messages and cursor shape.
 */
#include "ui/fieldedit.h"

#include <cstring>

#include "pc/bios.h"
#include "term/cursor.h"
#include "ui/ui_fixture.h"

namespace {

using namespace word;

// returned is 1 when something was entered and the field was not left by Esc; blanks count as
// entered even though they are trimmed from result. exits lists letters for the extra keys that
// may end the field. With a null exits, Enter on the first position asks for input, while an empty
// string lets it end the field. choice counts words from 1, with 0 for no match, and exit is '\0'
// when a one-key field took its key.
struct EditCase {
  const char* name;
  const char* initial;
  int width;
  const char* exits;
  const char* choices;
  Keys keys;
  const char* result;  // fieldbuf afterwards
  int returned;
  char exit;
  int choice;
  int escape;
};

class FieldKeys : public Ui, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FieldKeys, EndWithTheTextAndResults) {
  const EditCase& c = GetParam();
  // The whole key sequence is queued before the call, so the field runs from start to end without
  // a stage.
  press(c.keys);
  EXPECT_EQ(fieldedit(c.initial, 5, 10, c.width, c.exits, c.choices, "topic"), c.returned);
  EXPECT_STREQ(fieldbuf, c.result);
  EXPECT_EQ(fieldexit, c.exit);
  EXPECT_EQ(fieldchoice, c.choice);
  EXPECT_EQ(escapeflag, c.escape);
  // A case whose field ended too early would leave keys behind, which the other checks could miss.
  EXPECT_EQ(pc::script::pendingkeys(), 0u);
}

const Keys E{enter};
// One letter for each optional exit: Tab, Shift-Tab, up, down, page up, page down, Home, left and
// right. Enter and Esc have no letter here because they can end a field without being listed.
const char* const all = "tbudUDhlr";

// A field wider than 2 keeps its last cell for the marker, so width 4 holds three characters:
// "abc", Home, Ins and "x" give "xab" and the c is lost. Esc cuts the text at the cursor: after
// "hello" and three lefts the cursor is on the first l, and "he" remains. Ctrl-right from the
// start of "ab c" reaches the last letter and steps past it, so X is added and gives "ab cX". Left
// and right end the field only where the cursor cannot move further, and Home only from the first
// position.
INSTANTIATE_TEST_SUITE_P(
    Editing, FieldKeys,
    ::testing::Values(
        EditCase{"Typed", nullptr, 10, nullptr, nullptr, typed("hello") + E, "hello", 1, 'e', 0, 0},
        EditCase{"EscInTheMiddle", nullptr, 10, nullptr, nullptr,
                 typed("hello") + Keys{left, left, left, esc}, "he", 0, 's', 0, 1},
        EditCase{"EscAtOnce", nullptr, 10, nullptr, nullptr, Keys{esc}, "", 0, 's', 0, 1},
        EditCase{"BackspaceToTheStart", nullptr, 10, "", nullptr,
                 typed("ab") + Keys{bksp, bksp, enter}, "", 0, 'e', 0, 0},
        EditCase{"BackspaceToTheStartWithTextLeft", nullptr, 10, "", nullptr,
                 typed("ab") + Keys{left, bksp, enter}, "b", 1, 'e', 0, 0},
        EditCase{"BackspaceAtTheStartDoesNothing", "ab", 10, "", nullptr, Keys{bksp, end, enter},
                 "ab", 1, 'e', 0, 0},
        EditCase{"InsertInAFullFieldDropsTheLast", nullptr, 4, nullptr, nullptr,
                 typed("abc") + Keys{home, ins} + typed("x") + E, "xab", 1, 'e', 0, 0},
        EditCase{"InsertInTheMiddle", nullptr, 10, nullptr, nullptr,
                 typed("ac") + Keys{left, ins} + typed("b") + E, "abc", 1, 'e', 0, 0},
        EditCase{"InsTwiceIsOverwrite", nullptr, 10, nullptr, nullptr,
                 typed("ac") + Keys{left, ins, ins} + typed("b") + E, "ab", 1, 'e', 0, 0},
        EditCase{"Overwrite", nullptr, 10, nullptr, nullptr,
                 typed("abc") + Keys{home} + typed("x") + Keys{end, enter}, "xbc", 1, 'e', 0, 0},
        EditCase{"DelClosesTheGap", nullptr, 10, nullptr, nullptr,
                 typed("abc") + Keys{home, del, end, enter}, "bc", 1, 'e', 0, 0},
        EditCase{"DelAtTheEndDoesNothing", nullptr, 10, nullptr, nullptr,
                 typed("abc") + Keys{del, enter}, "abc", 1, 'e', 0, 0},
        EditCase{"CtrlEndClearsToTheEnd", nullptr, 10, nullptr, nullptr,
                 typed("abcd") + Keys{home, right, ctrlend, end, enter}, "a", 1, 'e', 0, 0},
        EditCase{"CtrlXClearsTheField", nullptr, 10, nullptr, nullptr,
                 typed("abc") + Keys{ctrlx} + typed("z") + E, "z", 1, 'e', 0, 0},
        EditCase{"CtrlYClearsTheField", "abc", 10, "", nullptr, Keys{end, ctrly, enter}, "", 1,
                 'e', 0, 0},
        EditCase{"TrailingBlanksGo", nullptr, 10, nullptr, nullptr, typed(" ab  ") + E, " ab", 1,
                 'e', 0, 0},
        EditCase{"AllBlanksGiveEmptyButEntered", nullptr, 10, nullptr, nullptr, typed("  ") + E,
                 "", 1, 'e', 0, 0},
        EditCase{"WordRight", nullptr, 12, nullptr, nullptr,
                 typed("ab cd ef") + Keys{home, ctrlright} + typed("X") + Keys{end, enter},
                 "ab Xd ef", 1, 'e', 0, 0},
        EditCase{"WordRightOntoTheLastLetterGoesPast", nullptr, 12, nullptr, nullptr,
                 typed("ab c") + Keys{home, ctrlright} + typed("X") + E, "ab cX", 1, 'e', 0, 0},
        EditCase{"WordLeft", nullptr, 12, nullptr, nullptr,
                 typed("ab cd ef") + Keys{ctrlleft} + typed("X") + Keys{end, enter}, "ab cd Xf",
                 1, 'e', 0, 0},
        EditCase{"WordLeftToTheStart", nullptr, 12, nullptr, nullptr,
                 typed("abcd") + Keys{ctrlleft} + typed("X") + Keys{end, enter}, "Xbcd", 1, 'e',
                 0, 0},
        EditCase{"RightStopsAtTheEndOfText", nullptr, 10, nullptr, nullptr,
                 typed("ab") + Keys{home, right, right, right} + typed("c") + E, "abc", 1, 'e', 0,
                 0},
        EditCase{"HomeMovesFirstThenExits", nullptr, 10, "h", nullptr,
                 typed("ab") + Keys{home} + typed("x") + Keys{home, home}, "xb", 1, 'h', 0, 0},
        EditCase{"F10AndUnusedKeysAreIgnored", nullptr, 10, nullptr, nullptr,
                 typed("a") + Keys{f10, f3, ctrlbreak} + typed("b") + E, "ab", 1, 'e', 0, 0},
        EditCase{"ExitKeyNotAllowedGoesOn", nullptr, 10, "u", nullptr,
                 typed("ab") + Keys{tab, down, up}, "ab", 1, 'u', 0, 0},
        EditCase{"Tab", nullptr, 10, all, nullptr, typed("ab") + Keys{tab}, "ab", 1, 't', 0, 0},
        EditCase{"ShiftTab", nullptr, 10, all, nullptr, Keys{shifttab}, "", 0, 'b', 0, 0},
        EditCase{"Down", nullptr, 10, all, nullptr, Keys{down}, "", 0, 'd', 0, 0},
        EditCase{"PgUp", nullptr, 10, all, nullptr, Keys{pgup}, "", 0, 'U', 0, 0},
        EditCase{"CtrlPgUp", nullptr, 10, all, nullptr, Keys{ctrlpgup}, "", 0, 'U', 0, 0},
        EditCase{"PgDn", nullptr, 10, all, nullptr, Keys{pgdn}, "", 0, 'D', 0, 0},
        EditCase{"CtrlPgDn", nullptr, 10, all, nullptr, Keys{ctrlpgdn}, "", 0, 'D', 0, 0},
        EditCase{"CtrlHomeWithText", nullptr, 10, all, nullptr, typed("ab") + Keys{ctrlhome},
                 "ab", 1, 'h', 0, 0},
        EditCase{"LeftInAnEmptyField", nullptr, 10, all, nullptr, Keys{left}, "", 0, 'l', 0, 0},
        EditCase{"LeftInABlankField", nullptr, 10, all, nullptr, typed("  ") + Keys{left}, "", 1,
                 'l', 0, 0},
        EditCase{"RightAtTheEnd", nullptr, 10, all, nullptr, typed("ab") + Keys{right}, "ab", 1,
                 'r', 0, 0},
        EditCase{"EnterOnTheFirstPositionAsks", "abc", 10, nullptr, nullptr, Keys{enter, end, enter},
                 "abc", 1, 'e', 0, 0},
        EditCase{"InitialTextCutToTheField", "abcdef", 4, nullptr, nullptr, Keys{end, enter}, "abc",
                 1, 'e', 0, 0},
        EditCase{"OneKeyN", nullptr, 1, nullptr, "Yes No", typed("n"), "n", 1, '\0', 2, 0},
        EditCase{"OneKeyCapitalY", nullptr, 1, nullptr, "Yes No", typed("Y"), "Y", 1, '\0', 1, 0},
        EditCase{"OneKeyNoChoice", nullptr, 1, nullptr, "Yes No", typed("q"), "q", 1, '\0', 0, 0},
        EditCase{"OneKeyDigitsExactly", nullptr, 1, nullptr, "1st 2nd", typed("2"), "2", 1, '\0', 2,
                 0},
        EditCase{"OneKeyEnterAsksForInput", nullptr, 1, nullptr, "a b", Keys{enter} + typed("b"),
                 "b", 1, '\0', 2, 0},
        EditCase{"OneKeyEnterWithExits", nullptr, 1, "", "a b", Keys{enter}, "", 0, 'e', 0, 0},
        EditCase{"OneLetterChoiceInAWideField", nullptr, 10, nullptr, "apple berry", typed("B ") + E,
                 "B", 1, 'e', 2, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Ui, FieldIsDrawnWithItsMarkerAndTheMarkerGoesAtTheEnd) {
  const std::uint8_t a10 = ttyattr(10);
  then([&] {
    // Width 6 covers columns 10 to 15: five cells for text and the marker in column 15. The third
    // argument is a length, not an end column.
    EXPECT_EQ(text(5, 10, 6), "ab   .");
    for (int c = 10; c <= 15; ++c) EXPECT_EQ(attr(5, c), a10) << c;
    EXPECT_EQ(pc::script::cursorrow(), 5);
    EXPECT_EQ(pc::script::cursorcol(), 10);  // on the first position even with a text
    EXPECT_TRUE(pc::script::cursorvisible());
    press(Keys{end, enter});
  });
  fieldedit("ab", 5, 10, 6, nullptr, nullptr, nullptr);
  ttyflush();
  EXPECT_EQ(text(5, 10, 6), "ab    ");
}

TEST_F(Ui, WidthTwoHasOneCellAndNoMarker) {
  // The Z sits just after the single text cell at column 10. If the field drew a marker or blanked
  // its full width, the Z would be lost.
  ttyputsat(5, 11, ttyattr(3), "Z");
  then([] {
    EXPECT_EQ(text(5, 10, 2), " Z");
    press(typed("q") + Keys{enter});
  });
  EXPECT_EQ(fieldedit(nullptr, 5, 10, 2, nullptr, nullptr, nullptr), 1);
  ttyflush();
  EXPECT_EQ(text(5, 10, 2), "qZ");  // the cell after the field is left alone
}

struct Placement {
  int row, col, width;
  int shownrow, showncol;
  const char* keys;
  const char* result;
  const char* shown;  // what stays on the screen: the message row is blanked at the end
};

TEST_F(Ui, RowsAndColumnsOutOfRangeAreBroughtBack) {
  // The width is cut at the right edge and one cell still goes to the marker. At row 24, column
  // 76, the cells 76 to 79 leave room for three characters, so "abcdef" gives "abc"; on row 5 the
  // field reaches column 80 and holds "abcd". At column 80 one cell is left, which makes a one-key
  // field that echoes nothing.
  const Placement cases[] = {
      {0, 10, 5, 24, 10, "abcd", "abcd", "    "},   // row 0: the message row
      {30, 10, 5, 24, 10, "abcd", "abcd", "    "},  // past rows - 1
      {25, 10, 5, 24, 10, "ab", "ab", "  "},        // the last row is never used
      {24, 76, 6, 24, 76, "abcdef", "abc", "   "},  // on rows - 1 the field ends at column 79
      {5, 76, 6, 5, 76, "abcdef", "abcd", "abcd"},  // elsewhere at column 80
      // A column below 1 or past the end becomes the rightmost: no room
      // for text, so the field takes one key.
      {5, 0, 3, 5, 80, "x", "x", " "},
      {5, 85, 3, 5, 80, "x", "x", " "},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " width " << c.width);
    then([&] {
      EXPECT_EQ(pc::script::cursorrow(), c.shownrow);
      EXPECT_EQ(pc::script::cursorcol(), c.showncol);
      press(typed(c.keys) + Keys{enter});
    });
    // Keys past a full field are thrown away, so the Enter may need to come later.
    then([] { press(Keys{enter}); });
    fieldedit(nullptr, c.row, c.col, c.width, nullptr, nullptr, nullptr);
    EXPECT_STREQ(fieldbuf, c.result);
    ttyflush();
    // Row 24 is expected to be blank afterwards because it doubles as the message row, while text
    // on row 5 stays.
    EXPECT_EQ(text(c.shownrow, c.showncol, static_cast<int>(std::strlen(c.shown))), c.shown);
    restart();
  }
}

TEST_F(Ui, EnterOnTheFirstPositionSaysInputIsRequired) {
  const int before = pc::script::beeps();
  then([&] {
    EXPECT_EQ(message(), "input is required");
    EXPECT_EQ(attr(24, 1), ttyattr(11));
    EXPECT_GT(pc::script::beeps(), before);
    EXPECT_EQ(pc::script::cursorrow(), 5);  // the cursor is back in the field
    press(typed("a"));
  });
  then([] {
    EXPECT_EQ(message(), "");  // the next key removed it
    press(Keys{enter});
  });
  // This key is used before either stage runs. With null exits it does not end the field, so the
  // first stage sees the complaint and the second sees it gone.
  press(Keys{enter});
  EXPECT_EQ(fieldedit(nullptr, 5, 10, 5, nullptr, nullptr, nullptr), 1);
  EXPECT_STREQ(fieldbuf, "a");
}

TEST_F(Ui, TypingIntoAFullFieldSaysEndOfInputLineAndDropsTypedAhead) {
  // All six keys are queued at once so that e and f are still waiting when d no longer fits. They
  // must be gone by the time the stage runs, or they would raise the complaint again.
  press(typed("abcdef"));
  then([&] {
    EXPECT_EQ(message(), "End of input line");
    EXPECT_EQ(attr(24, 1), ttyattr(11));
    press(Keys{enter});
  });
  EXPECT_EQ(fieldedit(nullptr, 5, 10, 4, nullptr, nullptr, nullptr), 1);
  EXPECT_STREQ(fieldbuf, "abc");  // d made the complaint; e and f were thrown away
  ttyflush();
  EXPECT_EQ(message(), "");
}

TEST_F(Ui, EscKeepsWhetherSomethingWasEntered) {
  // The return value is 0 after Esc in every case, so fieldentered is what tells an abandoned text
  // from an empty field. Typing a letter and deleting it counts as nothing entered.
  const struct {
    Keys keys;
    int entered;
  } cases[] = {{typed("ab") + Keys{esc}, 1}, {Keys{esc}, 0}, {typed("a") + Keys{bksp, esc}, 0}};
  for (const auto& c : cases) {
    press(c.keys);
    EXPECT_EQ(fieldedit(nullptr, 5, 10, 10, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(fieldentered, c.entered);
    EXPECT_EQ(escapeflag, 1);
  }
}

TEST_F(Ui, OneKeyFieldDropsTypedAheadAndEchoesNothing) {
  // The field takes x, which is the first word of the choices, and throws y and z away. Its cell
  // stays blank, so the key has to be read from the results and not from the screen.
  press(typed("xyz"));
  EXPECT_EQ(fieldedit(nullptr, 5, 10, 1, nullptr, "x y", nullptr), 1);
  EXPECT_EQ(fieldchoice, 1);
  EXPECT_EQ(pc::script::pendingkeys(), 0u);
  ttyflush();
  EXPECT_EQ(ch(5, 10), ' ');
}

// The BIOS cursor shape: start and end scan lines.
std::pair<int, int> cursorshape() {
  pc::Regs r;
  r.ax = 0x0300;
  pc::int10(r);
  return {r.ch(), r.cl()};
}

TEST_F(Ui, CursorShowsTheMode) {
  then([] {
    EXPECT_EQ(cursorshape(), std::make_pair(6, 7));  // overwrite: a line
    press(Keys{ins});
  });
  then([] {
    EXPECT_EQ(cursorshape(), std::make_pair(1, 7));  // insert: a block
    press(Keys{esc});
  });
  // The cursor is hidden before the call. The field has to show it while editing and hide it again
  // on return.
  ttycursor(0);
  fieldedit(nullptr, 5, 10, 5, nullptr, nullptr, nullptr);
  EXPECT_FALSE(pc::script::cursorvisible());  // visibility as the field found it
}

TEST_F(Ui, EveryCallStartsInOverwriteMode) {
  press(typed("ab") + Keys{ins, enter});
  fieldedit(nullptr, 5, 10, 5, nullptr, nullptr, nullptr);
  // In overwrite mode z replaces x and gives "zy". Had insert mode survived from the first call,
  // the result would be "zxy".
  press(typed("xy") + Keys{home} + typed("z") + Keys{end, enter});
  fieldedit(nullptr, 5, 10, 5, nullptr, nullptr, nullptr);
  EXPECT_STREQ(fieldbuf, "zy");
}

TEST_F(Ui, FieldhereEditsAtTheOutputPosition) {
  // fieldhere takes no position of its own, so the move decides where the field goes. The last
  // argument ends up in helptopic, where F1 finds it.
  ttymove(7, 20);
  press(typed("q") + Keys{enter});
  fieldhere(nullptr, 5, nullptr, nullptr, "which");
  EXPECT_STREQ(helptopic, "which");
  ttyflush();
  EXPECT_EQ(ch(7, 20), 'q');
}

TEST_F(Ui, BadentryEchoesTheTextAndTheHint) {
  std::strcpy(fieldbuf, "x");
  const int before = pc::script::beeps();
  // The row is filled first so that the checks also prove the old text is gone. The entry and its
  // question mark take attribute 9 in columns 1 and 2; the hint and the rest of the row, up to
  // column 80, take the attribute passed in.
  ttyputsat(24, 1, ttyattr(3), std::string(80, '#').c_str());
  badentry(ttyattr(11), "Enter a,b,c");
  ttyflush();
  EXPECT_EQ(message(), "x? Enter a,b,c");
  EXPECT_EQ(attr(24, 1), ttyattr(9));
  EXPECT_EQ(attr(24, 2), ttyattr(9));
  EXPECT_EQ(attr(24, 3), ttyattr(11));
  EXPECT_EQ(attr(24, 80), ttyattr(11));
  EXPECT_GT(pc::script::beeps(), before);
}

// Case is ignored and words are counted from 1. Extra blanks between words do not add to the
// count, and a null list gives 0, the same as no match.
TEST(Choicenumber, MatchesFirstLettersOfWords) {
  EXPECT_EQ(choicenumber("Yes No", 'n'), 2);
  EXPECT_EQ(choicenumber("Yes No", 'Y'), 1);
  EXPECT_EQ(choicenumber("Yes No", 'e'), 0);  // not a first letter
  EXPECT_EQ(choicenumber("  a  b", 'b'), 2);
  EXPECT_EQ(choicenumber("a ab", 'a'), 1);    // the first word wins
  EXPECT_EQ(choicenumber(nullptr, 'a'), 0);
}

}  // namespace
