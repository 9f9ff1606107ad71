// The mouse in the real program, with the mouse on in the header (as the
// sample writer makes it): pointer motion moves the bar, a left click is
// Enter, a right click is ESC. The reports are SGR ones, as xterm sends them.
#include "session.h"

using e2e::Session;

namespace {

// SGR mouse reports as hex for tmux: motion without a button, and a press
// and release of button b (0 left, 2 right) at 1-based col, row.
std::string hex(const std::string& bytes) {
  std::string out;
  char two[4];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x ", c);
    out += two;
  }
  return out;
}
std::string motion(int col, int row) {
  return hex("\x1b[<35;" + std::to_string(col) + ";" + std::to_string(row) + "M");
}
std::string click(int button, int col, int row) {
  const std::string at = std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row);
  return hex("\x1b[<" + at + "M\x1b[<" + at + "m");
}

}  // namespace

TEST_F(Session, MotionMovesTheBarLeftClickIsEnterRightClickIsEsc) {
  start();
  // The bar (black on cyan in the sample's colours) starts on the first item.
  const auto baron = [&](const std::string& item) {
    for (int i = 0; i < 200; ++i) {
      if (e2e::shell("tmux -L " + socket + " capture-pane -p -e").find("46m" + item) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  ASSERT_TRUE(baron("Choose month/year"));
  // Six rows down with the sample's vertical ratio of 16 moves the driver's
  // pointer three text rows: past the threshold, a Down key.
  bytes(motion(40, 10));
  bytes(motion(40, 16));
  ASSERT_TRUE(baron("Select database")) << screen();
  bytes(click(0, 40, 16));
  ASSERT_TRUE(waitfor("DATABASE SELECTION")) << screen();
  bytes(click(2, 40, 16));
  ASSERT_TRUE(waitfor("DATABASE SELECTION", false)) << screen();
  EXPECT_TRUE(baron("Select database")) << screen();
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
}
