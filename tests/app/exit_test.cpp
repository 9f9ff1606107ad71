// The main menu's ways out on the scripted host: Alt-Q and the exit
// question, and what the display keeps when the program has ended.
#include <cstdlib>

#include "app/mainmenu.h"
#include "app_fixture.h"
#include "term/attrs.h"
#include "keys.h"
#include "pc/scripted.h"
#include "typist.h"

namespace {

// What the display shows on row 24 when the program ends.
void showfarewellrow() {
  std::fprintf(stderr, "[row24:%s]\n", pc::script::displayrow(24).c_str());
}

class MainMenuExit : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    settoday(".");
    screentitleset(progtitle);
    typist::keys.clear();
  }
  // Runs the main menu over the keys in a child process, which ends there.
  static void runmenu(std::initializer_list<std::uint16_t> keys, int standalonevalue) {
    standalone = static_cast<std::int16_t>(standalonevalue);
    std::atexit(showfarewellrow);
    typist::type(keys);
    mainmenu();
  }
};

}  // namespace

TEST_F(MainMenuExit, AltQByHandClearsTheScreen) {
  EXPECT_EXIT(runmenu({kw::altq}, 1), testing::ExitedWithCode(0), "\\[row24: {80}\\]");
}

TEST_F(MainMenuExit, AltQFromTheContactManagerLeavesTheFarewell) {
  EXPECT_EXIT(runmenu({kw::altq}, 0), testing::ExitedWithCode(0),
              "\\[row24:Returning back to Quillmate \\.\\.\\. standby {41}\\]");
}

TEST_F(MainMenuExit, AltQInsideTheMonthList) {
  EXPECT_EXIT(runmenu({'c', kw::altq}, 0), testing::ExitedWithCode(0), "Returning back to Quillmate");
}

TEST_F(MainMenuExit, ExitQuestionNoThenYes) {
  EXPECT_EXIT(runmenu({kw::esc, 'n', kw::esc, kw::esc, kw::esc, 'y'}, 0), testing::ExitedWithCode(0),
              "Returning back to Quillmate");
}

// The question as it stands while its answer is awaited: the prompt on row
// 23 and the list one row below row 19, No highlighted.
void showquestion() {
  static bool shown = false;
  if (shown || AppTest::text(23, 1, 4) != "Exit") return;
  shown = true;
  const bool nolit = AppTest::attr(20, 30) == ttyattr(24) && AppTest::attr(21, 30) != ttyattr(24);
  std::fprintf(stderr, "[ask:%s|%s|%s|%s]\n", AppTest::text(23, 1, 27).c_str(), AppTest::text(20, 30, 31).c_str(),
               AppTest::text(21, 30, 32).c_str(), nolit ? "No lit" : "Yes lit");
}

TEST_F(MainMenuExit, ExitQuestionStandsBelowTheFrame) {
  idleadd(showquestion);
  EXPECT_EXIT(runmenu({kw::esc, 'y'}, 1), testing::ExitedWithCode(0),
              "\\[ask:Exit the Orrery Menu now\\?  \\|No\\|Yes\\|No lit\\]");
}
