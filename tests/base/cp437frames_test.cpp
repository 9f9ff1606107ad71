// The frame characters against the glyphs they stand for, and their
// plain stand-ins.
#include "base/cp437frames.h"

#include <gtest/gtest.h>

#include <string>

#include "host/cp437.h"

namespace {

// Joins the eleven characters in a fixed order: the two lines, four corners, four tees, then the
// cross. The expected strings in the test below follow that order, so reordering the list means
// reordering both of them.
std::string glyphs(const cp437::FrameChars& f) {
  std::string out;
  for (std::uint8_t c : {f.horizontal, f.vertical, f.topleft, f.topright, f.bottomleft, f.bottomright, f.lefttee,
                         f.righttee, f.toptee, f.bottomtee, f.cross})
    host::cp437utf8(c, out);
  return out;
}

TEST(Cp437Frames, EachNameIsItsGlyph) {
  EXPECT_EQ(glyphs(cp437::single), "─│┌┐└┘├┤┬┴┼");
  EXPECT_EQ(glyphs(cp437::doubled), "═║╔╗╚╝╠╣╦╩╬");
  // These characters are not fields of FrameChars, so glyphs() cannot reach them and they are
  // converted here one by one.
  std::string ends;
  for (std::uint8_t c : {cp437::dividerleft, cp437::dividerright, cp437::lightshade, cp437::mediumshade,
                         cp437::darkshade, cp437::fullblock, cp437::lowerhalf})
    host::cp437utf8(c, ends);
  EXPECT_EQ(ends, "╟╢░▒▓█▄");
}

// Five characters a set cover the three results: '-' for the horizontal, '|' for the vertical, '+'
// for any joint. The two sets sample different corners and tees.
TEST(Cp437Frames, PlainStandIns) {
  std::string single, doubled;
  for (std::uint8_t c : {cp437::single.horizontal, cp437::single.vertical, cp437::single.topleft,
                         cp437::single.righttee, cp437::single.cross})
    single += cp437::plainframe(c);
  for (std::uint8_t c : {cp437::doubled.horizontal, cp437::doubled.vertical, cp437::doubled.bottomright,
                         cp437::doubled.toptee, cp437::doubled.cross})
    doubled += cp437::plainframe(c);
  EXPECT_EQ(single, "-|+++");
  EXPECT_EQ(doubled, "-|+++");
  // Mixed single and double joints, blocks, shades and text are no frame.
  for (std::uint8_t c : {std::uint8_t{'A'}, std::uint8_t{'+'}, cp437::dividerleft, cp437::fullblock,
                         cp437::lightshade, std::uint8_t{0xC6}, std::uint8_t{0xD5}})
    EXPECT_EQ(cp437::plainframe(c), 0) << int(c);
}

}  // namespace
