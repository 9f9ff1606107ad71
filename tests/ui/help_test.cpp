/*
 * Checks the help window: how a topic is found in a help file, drawn, scrolled and taken away
 * again, and what is shown when it cannot be found. A test writes a small help file or copies the
 * real one, installs a table of topic names and byte offsets, and sets helptopic or passes a topic
 * to a field or list. Help is then opened by helpshow or by F1. Queued keys are used first, and
 * stages queued with then run while the window waits for a key, so they must be set up before the
 * call that opens it.
 */
#include "ui/help.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "pc/faults.h"
#include "term/video.h"
#include "ui/envdup.h"
#include "ui/fieldedit.h"
#include "ui/picklist.h"
#include "ui/ui_fixture.h"

namespace {

using namespace word;

struct Topic {
  const char* name;
  std::vector<std::string> lines;  // "@@" is added
};

// Writes orrery.hlp in the test's directory with the topics after a
// one-line preamble, and returns their table.
std::vector<HelpTopic> writehelp(const std::vector<Topic>& topics) {
  std::string file = "TEST HELP\n";
  std::vector<HelpTopic> table;
  for (const Topic& t : topics) {
    table.push_back({t.name, static_cast<std::uint32_t>(file.size())});
    for (const std::string& line : t.lines) file += line + "\n";
    file += "@@\n";
  }
  // Binary mode keeps the newlines as single bytes, so the offsets counted above match the file.
  std::ofstream("orrery.hlp", std::ios::binary) << file;
  return table;
}

std::vector<std::string> numbered(int count) {
  std::vector<std::string> lines;
  char buf[24];
  for (int i = 0; i < count; ++i) {
    std::snprintf(buf, sizeof buf, "line %03d", i);
    lines.push_back(buf);
  }
  return lines;
}

class Help : public Ui {
 protected:
  void install(const std::vector<Topic>& topics) {
    table = writehelp(topics);
    helpfile("orrery.hlp");
    helpinstall(table.data(), static_cast<int>(table.size()));
  }
  void installreal() {
    // copy_file throws if the target exists, so this cannot follow install() in the same
    // directory.
    std::filesystem::copy_file(std::filesystem::path(CALGEN_SOURCE_DIR) / "data" / "orrery.hlp",
                               "orrery.hlp");
    helpfile("orrery.hlp");
    helpinstall(helptopics.data(), HelpTopicCount);
  }
  // Shows helptopic through F1 inside a field, as the program does; the
  // stages look at the window meanwhile.
  void f1inafield() {
    // This stage is queued after those of the test and so runs last, when help is closed and the
    // field waits again. A test must therefore queue its own stages before calling this function.
    press(Keys{f1});
    then([] { press(Keys{esc}); });  // leaves the field
    fieldedit(nullptr, 23, 1, 10, nullptr, nullptr, helptopic);
  }
  // Kept in the fixture so that the pointer handed to helpinstall stays valid for the whole test.
  std::vector<HelpTopic> table;
};

TEST_F(Help, ShowsTheTopicInItsWindowAndPutsTheScreenBack) {
  installreal();
  pattern();
  helptopic = "coname";
  then([] {
    EXPECT_EQ(ch(6, 20), 0xC9);
    EXPECT_EQ(ch(20, 77), 0xBC);
    EXPECT_EQ(attr(6, 20), ttyattr(8));
    EXPECT_EQ(text(6, 22, 14), " ON-LINE HELP ");
    EXPECT_EQ(attr(6, 22), ttyattr(9));
    // Text runs from column 22 to 76, which is 55 columns: 13 for the title and 42 blanks.
    EXPECT_EQ(text(7, 22, 55), "COMPANY NAMES" + std::string(42, ' '));
    EXPECT_EQ(attr(7, 22), ttyattr(7));
    EXPECT_EQ(attr(7, 40), ttyattr(13));  // blanked in the fill attribute
    // Quoted words are emphasised and the quotes are not shown.
    EXPECT_EQ(text(9, 22, 35), "Yes prints each contact's company  ");
    EXPECT_EQ(attr(9, 22), ttyattr(13));
    EXPECT_EQ(attr(9, 24), ttyattr(13));
    EXPECT_EQ(attr(9, 26), ttyattr(7));
    EXPECT_EQ(text(20, 22, 10), " End Help ");
    EXPECT_EQ(attr(20, 22), ttyattr(9));
    EXPECT_FALSE(pc::script::cursorvisible());
    press(Keys{esc});
  });
  press(Keys{f1});
  then([] { press(Keys{enter}); });
  const int beeps = pc::script::beeps();
  // The empty exits string lets Enter end the empty field. With a null one the field would ask for
  // input and beep, and the beep count below would not match.
  fieldedit(nullptr, 23, 1, 10, "", nullptr, helptopic);
  EXPECT_EQ(pc::script::beeps(), beeps);
  EXPECT_TRUE(patternintact());
}

TEST_F(Help, ReturnsOneAndClearsTheEscapeFlag) {
  install({{"ONE", {"text"}}});
  // The topic is in lower case and the table entry in capitals. The match ignores case, and
  // helptopic must not be changed to achieve it.
  helptopic = "one";
  press(Keys{esc});
  EXPECT_EQ(helpshow(), 1);
  EXPECT_EQ(escapeflag, 0);
  EXPECT_STREQ(helptopic, "one");  // the caller's text is left as it was
}

struct Unavailable {
  const char* name;
  const char* topic;
  bool table;
  const char* file;
};

class HelpUnavailable : public Help, public ::testing::WithParamInterface<Unavailable> {};

TEST_P(HelpUnavailable, BellAndMessageAndNothingElse) {
  const Unavailable& c = GetParam();
  std::vector<Topic> topics = {{"ONE", {"first"}}, {"ZERO", {"x"}}, {"PAST", {"y"}}};
  table = writehelp(topics);
  // The table starts out correct and two entries are then spoiled: one points at the start of the
  // file, the other far beyond its end.
  table[1].offset = 0;
  table[2].offset = 100000;
  helpfile(c.file);
  if (c.table) helpinstall(table.data(), static_cast<int>(table.size()));
  pattern();
  helptopic = c.topic;
  const int beeps = pc::script::beeps();
  EXPECT_EQ(helpshow(), 0);
  EXPECT_GT(pc::script::beeps(), beeps);
  EXPECT_TRUE(patternintact());
  EXPECT_EQ(message(), "Help not available");
  EXPECT_EQ(attr(24, 1), ttyattr(11));
  EXPECT_EQ(attr(24, 80), ttyattr(11));
}

// Each case has one thing wrong. "on" shows that a topic must match a whole name, as the start of
// ONE is not enough.
INSTANTIATE_TEST_SUITE_P(
    Failures, HelpUnavailable,
    ::testing::Values(Unavailable{"NoTopic", nullptr, true, "orrery.hlp"},
                      Unavailable{"EmptyTopic", "", true, "orrery.hlp"},
                      Unavailable{"UnknownTopic", "codetail", true, "orrery.hlp"},
                      Unavailable{"NotAPrefix", "on", true, "orrery.hlp"},
                      Unavailable{"NoTable", "one", false, "orrery.hlp"},
                      Unavailable{"NoFile", "one", true, "missing.hlp"},
                      Unavailable{"NoFileName", "one", true, ""},
                      Unavailable{"OffsetZero", "zero", true, "orrery.hlp"},
                      Unavailable{"OffsetPastTheEnd", "past", true, "orrery.hlp"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Help, FileThatCannotBeReadOrSought) {
  install({{"ONE", {"text"}}});
  helptopic = "one";
  for (pc::FaultOp op : {pc::FaultOp::open, pc::FaultOp::seek, pc::FaultOp::read}) {
    pc::faultreset();
    // One fault is armed per round, at the first open, seek or read, so that each step of loading
    // fails in turn.
    pc::faultfailnth(op, 1);
    pattern();
    EXPECT_EQ(helpshow(), 0) << static_cast<int>(op);
    EXPECT_TRUE(patternintact());
    EXPECT_EQ(message(), "Help not available");
  }
  pc::faultreset();
}

TEST_F(Help, FileIsFoundWhateverTheCaseOfItsName) {
  install({{"ONE", {"text"}}});
  helpfile("ORRERY.HLP");
  helptopic = "one";
  press(Keys{esc});
  EXPECT_EQ(helpshow(), 1);
}

// After each key: the first line shown and the scroll marks.
struct View {
  std::uint16_t key;
  int top;
  bool down, up;
};

TEST_F(Help, ScrollsWithTheArrowsPagesHomeAndEnd) {
  install({{"LONG", numbered(30)}});
  helptopic = "long";
  const View views[] = {
      {0, 0, true, false},       {down, 1, true, true},    {pgdn, 13, true, true},
      {down, 14, true, true},    {down, 15, true, true},   {down, 16, true, true},
      {down, 17, false, true},   {down, 17, false, true},  {pgdn, 17, false, true},
      {home, 0, true, false},    {end, 18, false, true},   {end, 18, false, true},
      {up, 17, false, true},     {pgup, 5, true, true},    {pgup, 0, true, false},
      {up, 0, true, false},      {pgup, 0, true, false},
  };
  const int count = static_cast<int>(std::size(views));
  for (int i = 0; i < count; ++i) {
    const View& v = views[i];
    // A stage checks its own view and then presses the key that leads to the next one; the last
    // stage presses Esc, which closes the window.
    const std::uint16_t next = i + 1 < count ? views[i + 1].key : esc;
    then([&v, next] {
      SCOPED_TRACE(testing::Message() << "key " << v.key << " top " << v.top);
      char expect[24];
      std::snprintf(expect, sizeof expect, "line %03d", v.top);
      EXPECT_EQ(text(7, 22, 8), expect);
      // The bottom text row: the line 12 below the top, or empty past the end.
      std::snprintf(expect, sizeof expect, "line %03d", v.top + 12);
      EXPECT_EQ(text(19, 22, 8), v.top + 12 < 30 ? std::string(expect) : std::string(8, ' '));
      EXPECT_EQ(text(20, 22, 9).substr(0, 6), " More ");
      // Codes 25 and 24 are the down and up arrows of the PC character set. A mark that does not
      // apply is a blank in the frame's attribute, 8.
      EXPECT_EQ(ch(20, 28), v.down ? 25 : ' ');
      EXPECT_EQ(attr(20, 28), ttyattr(v.down ? 9 : 8));
      EXPECT_EQ(ch(20, 29), v.up ? 24 : ' ');
      EXPECT_EQ(attr(20, 29), ttyattr(v.up ? 9 : 8));
      press(Keys{next});
    });
  }
  EXPECT_EQ(helpshow(), 1);
}

TEST_F(Help, ShortTopicsEndHelpWithoutMarks) {
  // Thirteen lines fill the window exactly, so FULL is the longest topic that still shows End Help
  // and has nothing to scroll.
  const std::vector<Topic> topics = {{"FIVE", numbered(5)}, {"EMPTY", {}}, {"FULL", numbered(13)}};
  struct {
    const char* topic;
    const char* first;
    const char* last;  // the bottom text row
  } cases[] = {{"five", "line 000", "        "}, {"empty", "        ", "        "},
               {"full", "line 000", "line 012"}};
  install(topics);
  for (const auto& c : cases) {
    then([&c] {
      EXPECT_EQ(text(7, 22, 8), c.first) << c.topic;
      EXPECT_EQ(text(19, 22, 8), c.last) << c.topic;
      EXPECT_EQ(text(20, 22, 10), " End Help ") << c.topic;
      press(Keys{down, pgdn, end});
    });
    then([&c] {
      EXPECT_EQ(text(7, 22, 8), c.first) << c.topic;  // nothing to scroll
      press(Keys{esc});
    });
    helptopic = c.topic;
    EXPECT_EQ(helpshow(), 1);
  }
}

TEST_F(Help, LongLinesAreCutIntoPiecesOfEighty) {
  // The first line becomes a piece of 80 on row 7 and one of 20 on row 8. The line of exactly 80
  // must not leave an empty piece behind it, so the c line is on row 9 and "after" on row 10.
  const std::string hundred = std::string(80, 'a') + std::string(20, 'b');
  install({{"CUT", {hundred, std::string(80, 'c'), "after"}}});
  helptopic = "cut";
  then([] {
    EXPECT_EQ(text(8, 22, 21), std::string(20, 'b') + " ");
    EXPECT_EQ(ch(9, 22), 'c');
    EXPECT_EQ(text(10, 22, 6), "after ");  // an 80-character line is one line
    press(Keys{esc});
  });
  EXPECT_EQ(helpshow(), 1);
}

TEST_F(Help, LinesTooWideRunOverTheFrameButNotPastTheSavedArea) {
  install({{"WIDE", {std::string(70, 'w')}}});
  pattern();
  helptopic = "wide";
  then([] {
    // Columns 22 to 79 make 58 characters, which overwrite the right-hand frame at column 77.
    // Column 80, index 79 in the row, must keep the pattern, because it lies outside the area that
    // is put back.
    EXPECT_EQ(text(7, 22, 58), std::string(58, 'w'));  // up to column 79
    EXPECT_EQ(row(7)[79], patternline(7)[79]);
    press(Keys{esc});
  });
  EXPECT_EQ(helpshow(), 1);
  EXPECT_TRUE(patternintact());
}

TEST_F(Help, ControlCharactersInALineDrawNothingOutsideTheWindow) {
  // A carriage return or backspace would move the output off its row or
  // left of the window; a help file from DOS ends every line with CR LF.
  install({{"CTRL", {"ab\rcd\r", std::string(30, '\b') + "ef", "gh\tij"}}});
  pattern();
  helptopic = "ctrl";
  then([] {
    EXPECT_EQ(text(7, 22, 5), "abcd ");
    EXPECT_EQ(text(8, 22, 3), "ef ");
    // The letters gh take columns 22 and 23, and the next tab stop is column 25, so one blank
    // separates them from ij.
    EXPECT_EQ(text(9, 22, 8), "gh ij   ");  // a tab goes on to the screen's next tab stop
    press(Keys{esc});
  });
  EXPECT_EQ(helpshow(), 1);
  EXPECT_TRUE(patternintact());
}

TEST_F(Help, AtMostEightHundredLinesAreLoaded) {
  install({{"HUGE", numbered(900)}});
  helptopic = "huge";
  press(Keys{end});
  then([] {
    EXPECT_EQ(text(7, 22, 8), "line 788");
    EXPECT_EQ(text(18, 22, 8), "line 799");
    EXPECT_EQ(text(19, 22, 8), "        ");
    press(Keys{esc});
  });
  EXPECT_EQ(helpshow(), 1);
}

TEST_F(Help, TallScreenHasATallerWindow) {
  restart(50);
  // Opening on a tall terminal still gives 25 rows, so the 50-row mode has to be set before the
  // window can grow. Text then fills rows 7 to 38, which is 32 lines, 000 to 031.
  ASSERT_EQ(ttysetrows(50, 1), 0);
  install({{"LONG", numbered(40)}});
  helptopic = "long";
  then([] {
    EXPECT_EQ(ch(39, 20), 0xC8);  // h = 33: the frame ends on row 39
    EXPECT_EQ(text(38, 22, 8), "line 031");
    EXPECT_EQ(text(39, 22, 6), " More ");
    press(Keys{esc});
  });
  EXPECT_EQ(helpshow(), 1);
}

TEST_F(Help, F1InsideHelpDoesNothing) {
  install({{"ONE", {"first"}}});
  helptopic = "one";
  int beeps = 0;
  then([&] {
    beeps = pc::script::beeps();
    press(Keys{f1});
  });
  then([&] {
    EXPECT_EQ(pc::script::beeps(), beeps);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(text(7, 22, 5), "first");
    press(Keys{esc});
  });
  f1inafield();
}

TEST_F(Help, F2InsideHelpSavesTheScreenWithTheWindow) {
  install({{"ONE", {"first"}}});
  // Row 3 lies above the window, which starts on row 6, so this text is still on the screen when
  // F2 saves it.
  ttyputsat(3, 1, ttyattr(3), "under the help");
  helptopic = "one";
  then([] { press(Keys{f2}); });
  then([] {
    EXPECT_EQ(message(), "screen placed in screen.sav");
    press(Keys{esc});
  });
  f1inafield();
  std::ifstream saved("screen.sav");
  std::stringstream all;
  all << saved.rdbuf();
  EXPECT_NE(all.str().find("under the help"), std::string::npos);
  // The double-line frame is saved in translated form: the corner as a plus, the top edge as minus
  // signs and the side as a bar.
  EXPECT_NE(all.str().find("+- ON-LINE HELP -"), std::string::npos);
  EXPECT_NE(all.str().find("| first"), std::string::npos);
}

TEST_F(Help, F1InAListShowsItsTopicAndTheListGoesOn) {
  installreal();
  const char* const which[] = {"Not Done", "Done", "N/A", "All", nullptr};
  then([] {
    EXPECT_EQ(text(7, 22, 14), "WHICH TICKLERS");
    press(Keys{esc});
  });
  then([] {
    EXPECT_EQ(text(18, 38, 10), " Not Done ");  // the list is back
    EXPECT_EQ(message(), "ENTER to select. \x18\x19 to change selection.");
    // The letter picks All, the fourth entry. Esc was used up by the help window, so the list goes
    // on and escapeflag stays 0.
    press(typed("a"));
  });
  press(Keys{f1});
  EXPECT_EQ(picklist(which, 17, 37, 4, "which", "TICKLERS"), 4);
  EXPECT_EQ(escapeflag, 0);
  EXPECT_EQ(fieldchoice, 4);
}

TEST_F(Help, EscLeavingHelpDoesNotReachTheField) {
  install({{"ONE", {"first"}}});
  press(typed("ab") + Keys{f1});
  then([] { press(Keys{esc}); });
  then([] {
    EXPECT_EQ(text(23, 1, 3), "ab ");
    press(typed("c") + Keys{enter});
  });
  EXPECT_EQ(fieldedit(nullptr, 23, 1, 10, nullptr, nullptr, "one"), 1);
  EXPECT_STREQ(fieldbuf, "abc");
  EXPECT_EQ(fieldexit, 'e');
  EXPECT_EQ(escapeflag, 0);
}

TEST_F(Help, HelpshowNamesTheTopicAskedFor) {
  installreal();
  // With HELPSHOW set, row 24 names the topic in capitals, both when its text is found and when it
  // is not.
  setenv("HELPSHOW", "1", 1);
  const char* const where[] = {"Screen", "Printer", "Capturefile", nullptr};
  then([] {
    EXPECT_EQ(text(24, 1, 22), "help for EMIT_WHERE - ");
    EXPECT_EQ(attr(24, 1), ttyattr(11));
    EXPECT_EQ(attr(24, 30), ttyattr(3));
    EXPECT_EQ(text(7, 22, 18), "OUTPUT DESTINATION");
    press(Keys{esc});
  });
  then([] { press(Keys{esc}); });  // leaves the list
  then([] { press(Keys{f1}); });   // in the field, whose topic is not in the table
  then([] {
    EXPECT_EQ(message(), "help for CAPNAME - Help not available");
    press(Keys{esc});
  });
  press(Keys{f1});
  picklist(where, 18, 25, 1, "emit_where", "");
  fieldedit(nullptr, 23, 1, 10, nullptr, nullptr, "capname");
}

TEST_F(Help, HelpshowWithoutATopicSaysNohelp) {
  install({{"ONE", {"first"}}});
  setenv("HELPSHOW", "yes", 1);
  helptopic = nullptr;
  EXPECT_EQ(helpshow(), 0);
  ttyflush();
  EXPECT_EQ(message(), "help for NOHELP - Help not available");
}

TEST(Envdup, CapitalisesTheNameAndCopiesTheValue) {
  setenv("CALGEN_SWITCH", "on", 1);
  // The name is changed to capitals in place, so it must be a writable array and not a literal.
  // The value is a copy that the caller releases with free, and an unset variable gives null.
  char name[] = "calgen_Switch";
  char* value = envdup(name);
  EXPECT_STREQ(name, "CALGEN_SWITCH");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value, "on");
  std::free(value);
  unsetenv("CALGEN_SWITCH");
  EXPECT_EQ(envdup(name), nullptr);
}

}  // namespace
