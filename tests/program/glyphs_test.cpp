// The real program in a terminal that is not UTF-8 (LANG=C): lines and
// corners in the terminal's line-drawing set, nothing but ASCII otherwise;
// and, on a terminal without colour (TERM=vt100), attributes for colours.
#include <fstream>
#include <regex>

#include "session.h"

using e2e::Pane;
using e2e::Session;

namespace {

// Frames are lines (not the 3D blocks) in the monochrome colour scheme.
void monochromescheme(const std::string& header) {
  std::fstream f(header, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(61);
  f.put('\x01');
}

const char* const plainlocale = "env -u LC_ALL -u LC_CTYPE LANG=C";

}  // namespace

TEST_F(Session, NotUtf8LinesInTheLineDrawingSetTheRestAscii) {
  samples();
  monochromescheme(dir + "/ACME.hdr");
  launch("", Pane{80, 25, plainlocale});
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  const std::string plain = screen();
  for (unsigned char c : plain) ASSERT_LT(c, 0x80) << plain;
  // tmux shows cells of the line-drawing set between SO and SI: the frame's
  // corner and top line, its sides.
  EXPECT_NE(cells().find("\x0elqqqqqqqq"), std::string::npos) << cells();
  EXPECT_NE(plain.find("x Choose month/year"), std::string::npos) << plain;
  EXPECT_NE(plain.find("................"), std::string::npos) << "shades as dots\n" << plain;
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
  expectterminalrestored();
}

TEST_F(Session, NoColourOnAVt100) {
  samples();
  launch("", Pane{80, 25, std::string(plainlocale) + " TERM=vt100"});
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  const std::string shown = cells();
  // No foreground or background colour anywhere (tmux's own 39/49 mean the
  // defaults); the bar is reverse video.
  EXPECT_FALSE(std::regex_search(shown, std::regex("\x1b\\[[0-9;]*(3[0-7]|4[0-7]|9[0-7])m"))) << shown;
  EXPECT_NE(shown.find("7m\x1b[39m\x1b[49mChoose month/year"), std::string::npos) << shown;
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
}
