// Whole sessions of the real program in tmux, on sample databases: the main
// menu, moves, help, the screen save, the ways out and the terminal after.
#include "session.h"

using e2e::Session;

TEST_F(Session, MainMenuMovesAndAltQ) {
  start();
  std::string s = screen();
  EXPECT_NE(s.find("VERSION 3.1"), std::string::npos);
  EXPECT_NE(s.find("(0 selected)"), std::string::npos);
  EXPECT_NE(s.find("ESC-Exit"), std::string::npos);
  keys("Down Enter");  // the second item
  ASSERT_TRUE(waitfor("DATABASE SELECTION")) << screen();
  EXPECT_NE(screen().find("ACME"), std::string::npos);
  keys("Escape");
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  // Back from the selection the bar is still on the second item, so three moves go to the third,
  // the fourth and, past the end, the first.
  keys("Down Down Down Enter");  // from the second item round to the first
  ASSERT_TRUE(waitfor("SET MONTH/YEAR")) << screen();
  keys("Escape");
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  keys("M-q");
  // exitcode() polls until both exit.txt and stty.txt have content. expectterminalrestored() reads
  // stty.txt just once, so it has to come after this call.
  EXPECT_EQ(exitcode(), "0\n");
  EXPECT_TRUE(waitfor("MAIN MENU", false)) << "started by hand, the screen is cleared";
  expectterminalrestored();
}

TEST_F(Session, HelpOnItems) {
  start();
  keys("Down Down F1");
  ASSERT_TRUE(waitfor("ON-LINE HELP")) << screen();
  EXPECT_NE(screen().find("MONTHLY CALENDAR"), std::string::npos) << screen();
  keys("Escape");
  ASSERT_TRUE(waitfor("ON-LINE HELP", false)) << screen();
  // Closing the help left the bar on the third item, so one Down reaches the fourth.
  keys("Down F1");
  ASSERT_TRUE(waitfor("Help not available")) << screen();
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
}

TEST_F(Session, ScreenSaveAppendsTheScreen) {
  start();
  keys("F2");
  // The program writes the file in its own time: poll for up to 5 s (100 x 50 ms). After a
  // time-out the text is still empty and the checks below fail.
  for (int i = 0; i < 100 && slurp(dir + "/screen.sav").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string saved = slurp(dir + "/screen.sav");
  EXPECT_NE(saved.find("MAIN MENU"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Choose month/year"), std::string::npos) << saved;
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
}

TEST_F(Session, ExitQuestion) {
  start();
  keys("Escape");
  ASSERT_TRUE(waitfor("Exit the Orrery Menu now?")) << screen();
  keys("n");
  // The question must be gone before Escape is pressed again, or the next wait could match the
  // first question still on the screen.
  ASSERT_TRUE(waitfor("Exit the Orrery Menu now?", false)) << screen();
  EXPECT_NE(screen().find("Choose month/year"), std::string::npos);
  keys("Escape");
  ASSERT_TRUE(waitfor("Exit the Orrery Menu now?")) << screen();
  keys("y");
  EXPECT_EQ(exitcode(), "0\n");
  expectterminalrestored();
}

TEST_F(Session, StartedByTheContactManagerSaysFarewell) {
  start("ACME quillmate 1");
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
  // The shell's sleep keeps the pane open after the program has ended, so its last line can still
  // be read.
  EXPECT_TRUE(waitfor("Returning back to Quillmate ... standby")) << screen();
  expectterminalrestored();
}

TEST_F(Session, AltQLeavesFromInsideAList) {
  start();
  keys("Enter");
  ASSERT_TRUE(waitfor("SET MONTH/YEAR")) << screen();
  ASSERT_TRUE(waitfor("September")) << screen();
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
  expectterminalrestored();
}
