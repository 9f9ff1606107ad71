// The real program in a terminal of 80 x 24, as most open: the terminal is
// asked to grow (tmux does not), the notice says what to do, keys typed
// meanwhile do nothing, and once the window is large enough the program
// goes on where it was; or ESC or Alt-Q there ends it.
#include <filesystem>

#include "session.h"

using e2e::Pane;
using e2e::Session;

TEST_F(Session, TooSmallTheNoticeSaysHowAndTheProgramGoesOn) {
  samples();
  launch("", Pane{80, 24, ""});
  ASSERT_TRUE(waitfor("resize the window to at least 80 x 25; the program goes on by itself")) << screen();
  keys("Down Enter");  // would open the database selection
  ASSERT_TRUE(tmux->inputread()) << "the keys were read while the notice showed";
  resize(80, 25);
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  // Help and its end, asked after them: once they are seen, the keys before
  // them have been taken, or dropped.
  keys("F1");
  ASSERT_TRUE(waitfor("ON-LINE HELP")) << screen();
  keys("Escape");
  ASSERT_TRUE(waitfor("ON-LINE HELP", false)) << screen();
  EXPECT_EQ(screen().find("DATABASE SELECTION"), std::string::npos) << screen();
  EXPECT_NE(cells().find("46mChoose month/year"), std::string::npos) << "the bar where it was\n" << cells();
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
  expectterminalrestored();
}

TEST_F(Session, TooSmallEscOrAltQEndsTheProgram) {
  samples();
  for (const char* key : {"Escape", "M-q"}) {
    std::filesystem::remove(dir + "/exit.txt");
    std::filesystem::remove(dir + "/stty.txt");
    launch("", Pane{80, 24, ""});
    ASSERT_TRUE(waitfor("ESC or Alt-Q ends the program.")) << screen();
    keys(key);
    EXPECT_EQ(exitcode(), "1\n") << key;
    EXPECT_TRUE(waitfor("calgen: the terminal is 80 x 24; the program needs at least 80 x 25")) << screen();
    EXPECT_EQ(screen().find("Please resize"), std::string::npos) << "the normal screen again: " << screen();
    expectterminalrestored();
    // A server of its own for the next key: this one may still be going.
    tmux.reset();
    tmux.emplace();
  }
}
