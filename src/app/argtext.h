// Bytes from the command line or from a file, shown in a message line: a
// value could hold a terminal's control sequences or a line end, and a
// long one would bury the message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Control bytes (C0, DEL, C1 in UTF-8) escaped as \n, \r, \t or \xHH,
// bytes that are no UTF-8 as \xHH; everything else as it is.
std::string shownline(std::string_view bytes);
// shownline of a value, cut after `most` characters with "...".
std::string shownvalue(std::string_view bytes, std::size_t most = 60);
