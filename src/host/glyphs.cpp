#include "host/glyphs.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/cp437.h"

namespace host {
namespace {

// Lines and corners 0xB3..0xDA as the line-drawing character of the same
// shape (double lines as single ones): x vertical, q horizontal, l k m j
// the corners, t u v w the tees, n the cross.
constexpr std::string_view boxes = "xuuukkuxkjjjk" "mvwtqnttmlvwtqnv" "vwwmmllnnjl";
constexpr std::uint8_t firstbox = 0xB3, lastbox = 0xDA;

// Stand-ins for what neither the line-drawing set nor the locale shows:
// the pictures of codes 0..31, the accented letters 0x80..0xAF, shades
// 0xB0..0xB2, blocks 0xDB..0xDF, Greek and mathematics 0xE0..0xFF.
constexpr std::string_view pictures = " oo**** #o#mfdd*><|!PS-|^v><L-^v";
constexpr std::string_view letters = "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf" "aiounNao?--%%!<>";
constexpr std::string_view shades = ".:#";
constexpr std::string_view blocks = "#_||\"";
constexpr std::string_view symbols = "aBGpSsutFTOd8fen" "=+><()/~o..vn2# ";

bool shadeorblock(std::uint8_t c) { return (c >= 0xB0 && c < firstbox) || (c > lastbox && c < 0xE0); }

char standin(std::uint8_t c) {
  if (c < 0x20) return pictures[c];
  if (c == 0x7F) return '^';
  if (c < 0x80) return static_cast<char>(c);
  if (c < 0xB0) return letters[c - 0x80u];
  if (c < firstbox) return shades[c - 0xB0u];
  if (c < 0xE0) return blocks[c - (lastbox + 1u)];
  return symbols[c - 0xE0u];
}

// One glyph from UTF-8 into the locale's set; only a single byte will do,
// since a cell is one column wide.
class Converter {
 public:
  explicit Converter(const std::string& codeset) : cd_(iconv_open(codeset.c_str(), "UTF-8")) {}
  ~Converter() {
    if (usable()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The byte, or -1.
  int convert(std::string utf8) {
    if (!usable()) return -1;
    char result[8];
    char* in = utf8.data();
    char* to = result;
    std::size_t inleft = utf8.size(), outleft = sizeof result;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &in, &inleft, &to, &outleft) == static_cast<std::size_t>(-1) || to - result != 1) return -1;
    return static_cast<unsigned char>(result[0]);
  }

 private:
  bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};

bool isutf8(const std::string& codeset) {
  return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "UTF8") == 0;
}

// The locale variable in force for the character set, as setlocale reads them.
std::string localename() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != 0) return value;
  }
  return "C";
}

}  // namespace

GlyphForm glyphform(const char* setting, const std::string& codeset) {
  if (setting != nullptr && std::strcmp(setting, "utf8") == 0) return GlyphForm::utf8;
  if (setting != nullptr && std::strcmp(setting, "linedrawing") == 0) return GlyphForm::linedrawing;
  return isutf8(codeset) ? GlyphForm::utf8 : GlyphForm::linedrawing;
}

// A locale that is named but not installed still says what the terminal
// takes: "en_US.UTF-8" means UTF-8 even where only the C locale exists.
std::string localecodeset() {
  if (locale_t user = newlocale(LC_CTYPE_MASK, "", nullptr)) {
    std::string codeset = nl_langinfo_l(CODESET, user);
    freelocale(user);
    return codeset;
  }
  std::string name = localename();
  std::size_t dot = name.find('.');
  if (dot == std::string::npos) return "ANSI_X3.4-1968";
  return name.substr(dot + 1, name.find('@', dot) - dot - 1);
}

GlyphTable::GlyphTable(GlyphForm form, const std::string& codeset) {
  Converter locale(codeset);
  for (int i = 0; i < 256; ++i) {
    auto c = static_cast<std::uint8_t>(i);
    Glyph& g = glyphs_[c];
    std::string utf8;
    cp437utf8(c, utf8);
    if (form == GlyphForm::utf8 || (c >= 0x20 && c < 0x7F)) {
      g.text = utf8;
    } else if (c >= firstbox && c <= lastbox) {
      g.text = boxes[c - firstbox];
      g.linedrawing = true;
    } else {
      int own = shadeorblock(c) ? -1 : locale.convert(utf8);
      g.text = std::string(1, own >= 0 ? static_cast<char>(own) : standin(c));
    }
  }
}

}  // namespace host
