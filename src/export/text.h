// The report as text for today's editors and mail: code page 437 decoded
// to UTF-8, the printer's control strings dropped, pages separated by form
// feeds.
#pragma once

#include <string>
#include <string_view>

namespace exports {

// CP437 bytes as UTF-8 (for texts taken from the databases).
std::string cp437text(std::string_view bytes);
// The printer stream as UTF-8 text: every page's lines, each ended by a
// line feed, and a form feed after every page but the last.
std::string streamutf8(std::string_view stream, int pagelen);

}  // namespace exports
