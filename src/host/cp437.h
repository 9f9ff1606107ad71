// Code page 437, the PC's character set, and Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The glyph of a character as the PC shows it (codes 1..31 and 127 are the
// PC's pictures, not control characters; 0 is shown blank, as U+0020).
char32_t cp437unicode(std::uint8_t c);
// The character showing a code point, or -1 when code page 437 has none.
int cp437fromunicode(char32_t u);
// A glyph as UTF-8, appended.
void cp437utf8(std::uint8_t c, std::string& out);

}  // namespace host
