// The frame characters of code page 437, the PC's character set: the lines,
// corners, tees and crosses of a single and of a double frame, and the
// plain stand-ins a device without the PC's graphics prints for them.
#pragma once

#include <cstdint>

namespace cp437 {

struct FrameChars {
  std::uint8_t horizontal, vertical;
  std::uint8_t topleft, topright, bottomleft, bottomright;
  std::uint8_t lefttee, righttee, toptee, bottomtee;  // tees: the frame's edge they stand on
  std::uint8_t cross;
};

inline constexpr FrameChars single{0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5};
inline constexpr FrameChars doubled{0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC, 0xCC, 0xB9, 0xCB, 0xCA, 0xCE};

// The ends of a single divider inside a double frame: a double line with a
// single branch.
inline constexpr std::uint8_t dividerleft = 0xC7, dividerright = 0xB6;

inline constexpr std::uint8_t lightshade = 0xB0, mediumshade = 0xB1, darkshade = 0xB2;
inline constexpr std::uint8_t fullblock = 0xDB, lowerhalf = 0xDC;

namespace detail {

constexpr bool joint(const FrameChars& f, std::uint8_t c) {
  return c == f.topleft || c == f.topright || c == f.bottomleft || c == f.bottomright || c == f.lefttee ||
         c == f.righttee || c == f.toptee || c == f.bottomtee || c == f.cross;
}

}  // namespace detail

// '|' for a vertical line, '-' for a horizontal one, '+' for a corner, tee
// or cross of a single or double frame; 0 for any other character.
constexpr char plainframe(std::uint8_t c) {
  if (c == single.vertical || c == doubled.vertical) return '|';
  if (c == single.horizontal || c == doubled.horizontal) return '-';
  if (detail::joint(single, c) || detail::joint(doubled, c)) return '+';
  return 0;
}

}  // namespace cp437
