// The real program in a terminal that is not UTF-8 (LANG=C): lines, corners
// and shades in the terminal's line-drawing set, blocks as reverse-video
// blanks, nothing but ASCII otherwise; and, on a terminal without colour
// (TERM=vt100), attributes for colours.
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

// tmux shows the cells of the line-drawing set between SO and SI.
bool inlinedrawingset(const std::string& shown, const std::string& text) {
  const std::size_t at = shown.find(text);
  if (at == std::string::npos) return false;
  const std::size_t so = shown.rfind('\x0e', at), si = shown.rfind('\x0f', at);
  return so != std::string::npos && (si == std::string::npos || si < so);
}

}  // namespace

TEST_F(Session, NotUtf8LinesInTheLineDrawingSetTheRestAscii) {
  samples();
  monochromescheme(dir + "/ACME.hdr");
  launch("", Pane{80, 25, plainlocale});
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  const std::string plain = screen();
  for (unsigned char c : plain) ASSERT_LT(c, 0x80) << plain;
  // The frame's corner and top line, its sides, the shades as the checkerboard.
  EXPECT_TRUE(inlinedrawingset(cells(), "lqqqqqqqq")) << cells();
  EXPECT_NE(plain.find("x Choose month/year"), std::string::npos) << plain;
  EXPECT_TRUE(inlinedrawingset(cells(), "aaaaaaaaaaaaaaaa")) << cells();
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
  expectterminalrestored();
}

// The frames of blocks (the colour scheme's 3D boxes) stay frames: the top
// edge the line-drawing set's scan line, the sides reverse-video blanks.
TEST_F(Session, NotUtf8BlockFramesStayFrames) {
  samples();
  launch("", Pane{80, 25, plainlocale});
  ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  const std::string plain = screen();
  EXPECT_TRUE(inlinedrawingset(cells(), "sssssssssssssssssssssssss")) << plain;
  EXPECT_EQ(plain.find_first_of("#_"), std::string::npos) << plain;
  const std::string shown = cells();
  const std::size_t row = shown.find("Choose month/year");
  ASSERT_NE(row, std::string::npos) << shown;
  const std::size_t start = shown.rfind('\n', row), end = shown.find('\n', row);
  const std::string line = shown.substr(start, end - start);
  std::size_t blanks = 0;
  for (std::size_t at = line.find("\x1b[7m "); at != std::string::npos; at = line.find("\x1b[7m ", at + 1)) ++blanks;
  EXPECT_EQ(blanks, 2u) << "both sides of the frame\n" << line;
  keys("M-q");
  EXPECT_EQ(exitcode(), "0\n");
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
