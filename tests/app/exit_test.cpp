// The main menu's ways out on the scripted host: Alt-Q and the exit
// question, and what the display keeps when the program has ended.
#include <cstdlib>

#include "app/mainmenu.h"
#include "app_fixture.h"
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
