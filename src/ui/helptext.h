// A help topic's lines as read from the help file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace detail {

inline constexpr int HelpLineMax = 80;    // longer lines are cut into pieces
inline constexpr int HelpLinesMax = 800;  // a topic holds at most this many lines

struct HelpText {
  std::unique_ptr<std::array<char, HelpLineMax + 1>[]> lines;
  int count = 0;
  const char* line(int i) const { return lines[static_cast<std::size_t>(i)].data(); }
};

// Reads the topic starting at `offset` of the open file `handle`: lines up
// to the first that starts with "@@", the end of the file or 800 lines.
// False when the seek fails, not even one line can be read, or there is no
// memory for the lines.
bool helpread(int handle, std::uint32_t offset, HelpText& text);

}  // namespace detail
