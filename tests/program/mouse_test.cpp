// The mouse in the real program, with the mouse on in the header (as the
// sample writer makes it): pointer motion moves the bar, a left click is
// Enter, a right click is ESC. The reports are SGR ones, as xterm sends them.
#include <functional>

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

// The key wait forgets clicks and motion that come before it centres the
// pointer, so an event that met the program between drawing and waiting is
// sent again once it has plainly been missed.
TEST_F(Session, MotionMovesTheBarLeftClickIsEnterRightClickIsEsc) {
  start();
  // The bar (black on cyan in the sample's colours) starts on the first item.
  const auto baron = [&](const std::string& item, int tries = 200) {
    for (int i = 0; i < tries; ++i) {
      if (cells().find("46m" + item) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  };
  const auto until = [](const std::function<void()>& act, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      act();
      if (done()) return true;
    }
    return false;
  };
  ASSERT_TRUE(baron("Choose month/year"));
  // Six rows down with the sample's vertical ratio of 16 moves the driver's
  // pointer three text rows: past the threshold, a Down key.
  ASSERT_TRUE(until([&] { bytes(motion(40, 10) + motion(40, 16)); }, [&] { return baron("Select database", 60); }))
      << screen();
  ASSERT_TRUE(until([&] { bytes(click(0, 40, 16)); }, [&] { return waitfor("DATABASE SELECTION"); })) << screen();
  ASSERT_TRUE(until([&] { bytes(click(2, 40, 16)); }, [&] { return waitfor("DATABASE SELECTION", false); }))
      << screen();
  EXPECT_TRUE(baron("Select database")) << screen();
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
}
