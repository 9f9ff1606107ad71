/*
 * Checks the ways of asking the user something: a question line, a yes/no list, a single key, any
 * key and a number, and also the title lines of a screen. Calls that wait for input get their keys
 * queued beforehand, and steps given to then examine the screen during the wait. Answers come back
 * partly as return values and partly in globals such as fieldexit, escapeflag, fieldbuf and
 * numvalue. askkey, waitkey and numentry ask at the cursor, so ttymove comes before them.
 */
#include "ui/prompts.h"

#include <cstring>

#include "dates/today.h"
#include "term/output.h"
#include "ui/numentry.h"
#include "ui/screentitle.h"
#include "ui/ui_fixture.h"

namespace {

using namespace word;

TEST_F(Ui, AskpromptAddsTheQuestionMark) {
  // Both rows are filled first, so that cells cleared by the prompt differ from cells it never
  // touched.
  ttyputsat(23, 1, ttyattr(3), std::string(80, '#').c_str());
  ttyputsat(22, 1, ttyattr(3), std::string(80, '#').c_str());
  askprompt(23, 1, ttyattr(10), "Exit the Orrery Menu now");
  askprompt(22, 5, ttyattr(10), "Include");
  ttyflush();
  // The prompt with "? " takes 26 cells, and starting at column 1 it also clears the other 54 in
  // its own colour.
  EXPECT_EQ(row(23), "Exit the Orrery Menu now? " + std::string(54, ' '));
  EXPECT_EQ(attr(23, 80), ttyattr(10));
  EXPECT_EQ(row(22), "####Include? " + std::string(67, '#'));  // not from column 1: rest kept
}

struct YesNoCase {
  const char* name;
  int deflt;
  Keys keys;
  // 1 for yes, 0 for no, and -1 when the question was left unanswered, which keeps leaving apart
  // from a no.
  int answer;
  char exit;
  int escape;
};

class AskYesNo : public Ui, public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(AskYesNo, Answers) {
  const YesNoCase& c = GetParam();
  press(c.keys);
  EXPECT_EQ(askyesno(19, 52, c.deflt, "coname"), c.answer);
  EXPECT_EQ(yesnoanswer, c.answer);
  EXPECT_EQ(fieldexit, c.exit);
  EXPECT_EQ(escapeflag, c.escape);
}

// Deflt uses the same 0 and 1 as the answer, not list positions. No stands above Yes, so Down from
// a default of 0 reaches 1. Only Esc raises escapeflag; Tab and Left also give -1 but are told
// apart by fieldexit.
INSTANTIATE_TEST_SUITE_P(
    Keys, AskYesNo,
    ::testing::Values(YesNoCase{"DefaultNo", 0, Keys{enter}, 0, 'e', 0},
                      YesNoCase{"DefaultYes", 1, Keys{enter}, 1, 'e', 0},
                      YesNoCase{"LetterY", 0, typed("y"), 1, 'e', 0},
                      YesNoCase{"LetterN", 1, typed("N"), 0, 'e', 0},
                      YesNoCase{"DigitOne", 0, typed("1"), 1, 'e', 0},
                      YesNoCase{"DigitZero", 1, typed("0"), 0, 'e', 0},
                      YesNoCase{"DownToYes", 0, Keys{down, enter}, 1, 'e', 0},
                      YesNoCase{"Esc", 0, Keys{esc}, -1, 's', 1},
                      YesNoCase{"TabIsNoAnswer", 1, Keys{tab}, -1, 'r', 0},
                      YesNoCase{"LeftIsNoAnswer", 1, Keys{left}, -1, 'l', 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Ui, AskyesnoHighlightsTheDefault) {
  then([] {
    // The frame's corner is at (19, 52), so No is on row 20, Yes on row 21, and the key letters
    // are in column 54.
    EXPECT_EQ(text(21, 53, 5), " Yes ");
    EXPECT_EQ(attr(21, 53), ttyattr(24));
    EXPECT_EQ(attr(20, 54), ttyattr(13));  // No, not highlighted
    press(Keys{esc});
  });
  askyesno(19, 52, 1, "qsel");
}

TEST(Choiceletters, FirstLettersOfTheWords) {
  const struct {
    const char* choices;
    const char* letters;
  } cases[] = {{"a b c", "a,b,c"}, {"C S M T", "C,S,M,T"}, {"Yes No", "Y,N"},
               {"  x   y ", "x,y"}, {"", ""}, {"single", "s"}};
  for (const auto& c : cases) {
    char out[32];
    // The filler makes a missing terminator show up, above all for the empty choices, where the
    // terminator is all that gets written.
    std::memset(out, '@', sizeof out);
    choiceletters(c.choices, out);
    EXPECT_STREQ(out, c.letters) << c.choices;
  }
}

TEST_F(Ui, AskkeyTakesAChoiceLetterInLowerCase) {
  ttymove(24, 1);
  press(typed("B"));
  // The result is the position of the letter among the choices, counted from 1. Capitals match
  // too, but fieldbuf gets the lower-case letter.
  EXPECT_EQ(askkey("hudlr", "a b c", "main_1"), 2);
  EXPECT_EQ(fieldbuf[0], 'b');
  // Taking a choice is not an exit, so no exit letter is left behind.
  EXPECT_EQ(fieldexit, '\0');
  EXPECT_STREQ(helptopic, "main_1");
}

TEST_F(Ui, AskkeyComplainsAndAsksAgainWhereItAskedFirst) {
  ttymove(22, 10);
  press(typed("x"));
  then([] {
    EXPECT_EQ(message(), "x? Enter a,b,c");
    EXPECT_EQ(attr(24, 1), ttyattr(9));
    EXPECT_EQ(attr(24, 3), ttyattr(11));
    // The complaint is written on row 24, but the cursor must be back where the question was first
    // asked.
    EXPECT_EQ(pc::script::cursorrow(), 22);
    EXPECT_EQ(pc::script::cursorcol(), 10);
    press(typed("c"));
  });
  // Read before the call, so that only beeps made by askkey count.
  const int beeps = pc::script::beeps();
  EXPECT_EQ(askkey(nullptr, "a b c", nullptr), 3);
  EXPECT_GT(pc::script::beeps(), beeps);
  EXPECT_EQ(fieldbuf[0], 'c');
}

TEST_F(Ui, AskkeyLeftByAnExitOrEsc) {
  ttymove(24, 1);
  press(Keys{down});
  // Down leaves with 'd', one of the letters passed as the first argument. The result is 0 because
  // no choice was made, so the caller has to look at fieldexit or escapeflag for the reason.
  EXPECT_EQ(askkey("hudlr", "a b c", nullptr), 0);
  EXPECT_EQ(fieldexit, 'd');
  press(Keys{esc});
  EXPECT_EQ(askkey("hudlr", "a b c", nullptr), 0);
  EXPECT_EQ(escapeflag, 1);
}

TEST_F(Ui, WaitkeyShowsADotAndReturnsTheKey) {
  ttymove(23, 28);
  then([] {
    EXPECT_EQ(ch(23, 28), '.');
    EXPECT_EQ(attr(23, 28), ttyattr(3));
    EXPECT_EQ(pc::script::cursorcol(), 28);
    press(typed("q"));
  });
  // Set beforehand to show that waitkey clears a flag left by an earlier Esc.
  escapeflag = 1;
  EXPECT_EQ(waitkey("c_end_report"), 'q');
  EXPECT_EQ(escapeflag, 0);
  EXPECT_STREQ(helptopic, "c_end_report");
  press(Keys{down});
  // Keys without a character come back negative: Down is its scan code 80, negated. Esc gives 1,
  // not its character code 27, and sets escapeflag.
  EXPECT_EQ(waitkey(""), -80);
  press(Keys{esc});
  EXPECT_EQ(waitkey(""), 1);
  EXPECT_EQ(escapeflag, 1);
}

TEST(Yesnotext, YesForNonzero) {
  EXPECT_STREQ(yesnotext(1), "yes");
  EXPECT_STREQ(yesnotext(-3), "yes");
  EXPECT_STREQ(yesnotext(0), "no");
}

struct NumCase {
  const char* name;
  const char* picture;
  // The bounds are in the value's own units, without a point: under "v2" a maximum of 9999 means
  // 99.99.
  std::int32_t minimum, maximum;
  const char* choices;
  Keys keys;
  const char* complaint;  // the message line after the first answer, or null
  const char* retry;      // the second answer, after a complaint
  int entered;
  std::int32_t value;
};

class NumEntry : public Ui, public ::testing::WithParamInterface<NumCase> {};

TEST_P(NumEntry, AcceptsOrComplains) {
  const NumCase& c = GetParam();
  press(c.keys);
  // Only cases that expect a complaint queue a second answer, so retry must be set whenever
  // complaint is.
  if (c.complaint) {
    then([&c] {
      EXPECT_EQ(message(), c.complaint);
      press(typed(c.retry) + Keys{enter});
    });
  }
  // The value stays -1 when nothing is stored: an empty answer returns 0 and a choice letter
  // returns 1, but neither touches numvalue.
  numvalue = -1;
  ttymove(7, 23);
  EXPECT_EQ(numentry(c.picture, c.minimum, c.maximum, "", c.choices, "year_sel"), c.entered);
  EXPECT_EQ(numvalue, c.value);
}

// Under ".1" the answer "-51" means -51.0, or -510 in units, and is below -50; "-4.5" is stored as
// -45. Under "v2" the answer "1.234" has too many decimals, while "1234" is taken as 12.34. Esc
// after typing does not abandon the field: the "20" is checked as if Enter had been pressed.
INSTANTIATE_TEST_SUITE_P(
    Answers, NumEntry,
    ::testing::Values(
        NumCase{"Year", "", 1980, 2050, nullptr, typed("1991") + Keys{enter}, nullptr, nullptr, 1, 1991},
        NumCase{"YearTooSmall", "", 1980, 2050, nullptr, typed("85") + Keys{enter},
                "85? Enter 1980 to 2050", "1991", 1, 1991},
        NumCase{"NotANumber", "", 1980, 2050, nullptr, typed("19x1") + Keys{enter},
                "19x1? Enter 1980 to 2050", "1991", 1, 1991},
        NumCase{"EmptyIsAccepted", "", 1980, 2050, nullptr, Keys{enter}, nullptr, nullptr, 0, -1},
        NumCase{"TypedThenEscIsChecked", "", 1980, 2050, nullptr, typed("20") + Keys{esc},
                "20? Enter 1980 to 2050", "1991", 1, 1991},
        NumCase{"ChoiceLetter", "", 1, 12, "x y", typed("y") + Keys{enter}, nullptr, nullptr, 1, -1},
        NumCase{"ChoicesInTheHint", "v2", 0, 9999, "x y", typed("1.234") + Keys{enter},
                "1.234? Enter x,y or .00 to 99.99 (dot optional)", "1234", 1, 1234},
        NumCase{"DotRequired", ".1", -50, 50, nullptr, typed("-51") + Keys{enter},
                "-51? Enter -5.0 to 5.0", "-4.5", 1, -45}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Ui, NumentryFieldIsWideEnoughForTheBounds) {
  then([] {
    EXPECT_EQ(text(7, 23, 5), "    .");  // four digits and the marker
    // With nothing typed, Esc ends the entry without a complaint, so the next step belongs to the
    // second numentry call.
    press(Keys{esc});
  });
  ttymove(7, 23);
  numentry("", 1980, 2050, "", nullptr, nullptr);
  then([] {
    EXPECT_EQ(text(8, 1, 8), "       .");  // -10000 and a decimal point: 7 cells and the marker
    press(Keys{esc});
  });
  ttymove(8, 1);
  // The lower bound sets the width here: -100.00 takes 7 characters, while the upper bound .10
  // takes 3.
  numentry("v2", -10000, 10, "", nullptr, nullptr);
}

TEST_F(Ui, ScreentitleDrawsTitleProgramAndDate) {
  // The date is given as month, day, year. The test stops here if it is refused, since the title
  // line below depends on it.
  ASSERT_EQ(settoday("011491"), 1);  // a Monday
  screentitleset("CALENDAR GENERATOR");
  ttyputsat(22, 1, ttyattr(3), "old prompt");
  ttyputsat(24, 1, ttyattr(3), "message");
  screentitle(ttyattr(3), "MAIN MENU");
  ttyflush();
  EXPECT_EQ(text(1, 1, 9), "MAIN MENU");
  EXPECT_EQ(attr(1, 1), ttyattr(10));
  EXPECT_EQ(text(1, 31, 18), "CALENDAR GENERATOR");
  EXPECT_EQ(attr(1, 31), ttyattr(13));
  // The date is 16 characters, set against the right edge in a 20-column field that ends at column
  // 80.
  EXPECT_EQ(text(1, 61, 20), "    MONDAY 14 Jan 91");
  EXPECT_EQ(attr(1, 80), ttyattr(10));
  // Drawing the title also wipes the prompt row, so an old question does not stay on a new screen.
  EXPECT_EQ(row(22), std::string(80, ' '));
  EXPECT_EQ(text(24, 1, 7), "message");  // the message line is not part of it
}

}  // namespace
