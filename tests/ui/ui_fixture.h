// The input layer on the scripted host: a terminal opened in a fresh
// temporary directory, with stages that run while the program waits for a
// key and none is queued: a stage looks at the display and queues more keys.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/tempdir.h"
#include "host/keymap.h"
#include "pc/scripted.h"
#include "term/attrs.h"
#include "term/hotkeys.h"
#include "term/inputstate.h"
#include "term/output.h"
#include "term/reset.h"
#include "term/screen.h"
#include "ui/reset.h"

// BIOS words of the keys the tests press.
namespace word {
inline constexpr std::uint16_t enter = 0x1C0D, esc = 0x011B, bksp = 0x0E08, tab = 0x0F09,
                               shifttab = 0x0F00, home = 0x4700, end = 0x4F00, pgup = 0x4900,
                               pgdn = 0x5100, up = 0x4800, down = 0x5000, left = 0x4B00,
                               right = 0x4D00, ins = 0x5200, del = 0x5300, ctrlhome = 0x7700,
                               ctrlend = 0x7500, ctrlpgup = 0x8400, ctrlpgdn = 0x7600,
                               ctrlleft = 0x7300, ctrlright = 0x7400, ctrlx = 0x2D18,
                               ctrly = 0x1519, f1 = 0x3B00, f2 = 0x3C00, f3 = 0x3D00,
                               f10 = 0x4400, ctrlbreak = 0x0000;
}

// A sequence of BIOS words: typed("ab") + Keys{word::enter}.
using Keys = std::vector<std::uint16_t>;
inline Keys typed(std::string_view text) {
  Keys k;
  for (char c : text) k.push_back(host::asciiword(static_cast<unsigned char>(c)));
  return k;
}
inline Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Ui : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp.emplace("uitest");
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    unsetenv("BIOS");
    unsetenv("NOPOLL");
    unsetenv("HELPSHOW");
    restart();
  }
  // A fresh PC, terminal and input layer, as at the start of a test.
  void restart(int rows = 25) {
    pc::script::install();
    ttyreset();
    uireset();
    fieldreset();
    stages().clear();
    open(rows);
  }
  void TearDown() override {
    idledel(runstage);
    tmp.reset();
  }

  void open(int rows) {
    pc::script::setsize(rows, 80);
    ttyopen();
    idleadd(runstage);
  }

  static void press(const Keys& keys) {
    for (std::uint16_t w : keys) pc::script::key(w);
  }

  // Runs when the program next waits with nothing queued (stages run in order).
  static void then(std::function<void()> stage) { stages().push_back(std::move(stage)); }

  // The display as shown: a row's text, a cell's character and attribute.
  static std::string row(int r) { return pc::script::displayrow(r); }
  static std::string text(int r, int col, int len) { return row(r).substr(col - 1, len); }
  static unsigned char ch(int r, int col) { return static_cast<unsigned char>(row(r)[col - 1]); }
  static std::uint8_t attr(int r, int col) { return pc::script::displayattr(r, col); }
  // The message line's text without its trailing blanks.
  static std::string message(int rows = 25) {
    std::string s = row(rows - 1);
    return s.erase(s.find_last_not_of(' ') + 1);
  }
  // Fills the body with a pattern, so that what a window covers can be seen coming back.
  static void pattern();
  static bool patternintact();

  std::optional<TempDir> tmp;

 private:
  static std::deque<std::function<void()>>& stages() {
    static std::deque<std::function<void()>> queue;
    return queue;
  }
  static void runstage() {
    if (pc::script::pendingkeys() != 0 || stages().empty()) return;
    auto stage = std::move(stages().front());
    stages().pop_front();
    stage();
  }
};

inline std::string patternline(int r) {
  std::string s;
  for (int c = 1; c <= 80; ++c) s += static_cast<char>('A' + (r + c) % 26);
  return s;
}

inline void Ui::pattern() {
  for (int r = 1; r <= 21; ++r) ttyputsat(r, 1, ttyattr(3), patternline(r).c_str());
  ttyflush();
}

inline bool Ui::patternintact() {
  ttyflush();
  for (int r = 1; r <= 21; ++r) {
    if (row(r) != patternline(r)) return false;
    for (int c = 1; c <= 80; ++c)
      if (attr(r, c) != ttyattr(3)) return false;
  }
  return true;
}
