// How the PC's characters reach a terminal that may not take UTF-8.
//
// In a UTF-8 locale every character of code page 437 goes out as its
// Unicode glyph. Otherwise lines and corners use the terminal's own
// line-drawing set (DEC special graphics, chosen with ESC ( 0 and left
// with ESC ( B), shades and blocks have ASCII stand-ins, and the other
// characters go out in the locale's character set where it has them, as
// an ASCII stand-in where it does not.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace host {

enum class GlyphForm {
  utf8,         // Unicode glyphs in UTF-8
  linedrawing,  // the terminal's line-drawing set, the locale's own characters
};

// The environment setting that forces a form: "utf8" or "linedrawing".
inline constexpr const char* glyphsetting = "CALGEN_GLYPHS";

// The form a setting names, or else the one the character set calls for.
GlyphForm glyphform(const char* setting, const std::string& codeset);
// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), as
// nl_langinfo(CODESET) names it; the program's own locale is left alone.
std::string localecodeset();

struct Glyph {
  std::string text;          // the bytes of one cell's character
  bool linedrawing = false;  // a character of the line-drawing set
};

class GlyphTable {
 public:
  // `codeset`: where the form sends characters in the locale's own set.
  GlyphTable(GlyphForm form, const std::string& codeset);
  const Glyph& operator[](std::uint8_t c) const { return glyphs_[c]; }

 private:
  std::array<Glyph, 256> glyphs_;
};

}  // namespace host
