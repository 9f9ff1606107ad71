// Country information from the locale. The date and time formats of the
// locale are scanned for the order of their fields and the first separator
// between them; the numeric and monetary points map onto the DOS fields
// directly, with the DOS defaults wherever the locale has nothing that fits
// in one code page 437 byte.
#include "pc/country.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

namespace pc {
namespace {

// Field letters of strftime, reduced to d(ay), m(onth), y(ear), h(our
// 0-23), i (hour 1-12) and n (minute); anything else is '?'.
char fieldof(char conv) {
  switch (conv) {
    case 'd': case 'e': return 'd';
    case 'm': case 'b': case 'B': case 'h': return 'm';
    case 'y': case 'Y': case 'C': case 'G': case 'g': return 'y';
    case 'H': case 'k': return 'h';
    case 'I': case 'l': return 'i';
    case 'M': return 'n';
    default: return '?';
  }
}

std::string_view expansion(char conv) {
  switch (conv) {
    case 'D': return "%m/%d/%y";
    case 'F': return "%Y-%m-%d";
    case 'T': return "%H:%M:%S";
    case 'R': return "%H:%M";
    case 'r': return "%I:%M:%S %p";
    default: return {};
  }
}

// A format scanned: its fields in order and the text between the first two.
struct Scan {
  std::string fields;
  std::string between;
};

void scaninto(std::string_view fmt, Scan& scan) {
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      if (scan.fields.size() == 1) scan.between += fmt[i];
      continue;
    }
    ++i;
    while (i < fmt.size() && std::string_view("-_0^#EO123456789").find(fmt[i]) != std::string_view::npos) ++i;
    if (i >= fmt.size()) break;
    std::string_view inner = expansion(fmt[i]);
    if (!inner.empty())
      scaninto(inner, scan);
    else if (fmt[i] == '%' && scan.fields.size() == 1)
      scan.between += '%';
    else if (fieldof(fmt[i]) != '?')
      scan.fields += fieldof(fmt[i]);
  }
}

Scan scanformat(std::string_view fmt) {
  Scan scan;
  scaninto(fmt, scan);
  return scan;
}

bool plainpunct(char c) {
  auto u = static_cast<unsigned char>(c);
  return u > 32 && u < 127 && !(c >= '0' && c <= '9') && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

std::uint16_t dateorder(const std::string& fields) {
  std::size_t d = fields.find('d'), m = fields.find('m'), y = fields.find('y');
  if (y != std::string::npos && y < d && y < m) return 2;
  if (d != std::string::npos && d < m) return 1;
  return 0;
}

std::string separator(const Scan& scan, std::string_view fallback) {
  if (!scan.between.empty() && plainpunct(scan.between.front())) return scan.between.substr(0, 1);
  return std::string(fallback);
}

// Blanks that locales put between thousands, in UTF-8: a no-break space, a
// narrow no-break space and a thin space; and the typographic apostrophe.
std::string singlebyte(const std::string& text) {
  if (text.size() == 1 && (plainpunct(text[0]) || text[0] == ' ')) return text;
  if (text == "\xC2\xA0" || text == "\xE2\x80\xAF" || text == "\xE2\x80\x89") return " ";
  if (text == "\xE2\x80\x99") return "'";
  return "";
}

// Currency symbols that code page 437 has, as UTF-8 and as the PC byte.
constexpr std::array<std::pair<std::string_view, char>, 5> cp437money = {{
    {"\xC2\xA2", '\x9B'},      // cent
    {"\xC2\xA3", '\x9C'},      // pound
    {"\xC2\xA5", '\x9D'},      // yen
    {"\xE2\x82\xA7", '\x9E'},  // peseta
    {"\xC6\x92", '\x9F'},      // florin
}};

// The symbol in code page 437, or "" when some character has no place there.
std::string tocp437(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    if (static_cast<unsigned char>(text.front()) < 0x80) {
      if (!plainpunct(text.front()) && !((text.front() | 0x20) >= 'a' && (text.front() | 0x20) <= 'z'))
        return "";
      out += text.front();
      text.remove_prefix(1);
      continue;
    }
    bool known = false;
    for (auto [utf8, byte] : cp437money)
      if (text.substr(0, utf8.size()) == utf8) {
        out += byte;
        text.remove_prefix(utf8.size());
        known = true;
        break;
      }
    if (!known) return "";
  }
  return out;
}

std::string currencyof(const LocaleFacts& facts) {
  if (facts.currency.empty()) return "$";  // the C locale has none: US
  std::string shown = tocp437(facts.currency);
  if (!shown.empty() && shown.size() <= 4) return shown;
  std::string code;
  for (char c : facts.intlcode)
    if (c != ' ') code += c;
  shown = tocp437(code);
  return !shown.empty() && shown.size() <= 4 ? shown : "$";
}

template <std::size_t N>
void setfield(char (&field)[N], const std::string& text) {
  std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace

CountryBlock countryfromfacts(const LocaleFacts& facts) {
  CountryBlock block{};
  Scan date = scanformat(facts.datefmt);
  Scan time = scanformat(facts.timefmt);
  block.dateorder = dateorder(date.fields);
  static constexpr std::array<std::string_view, 3> datesep = {"/", ".", "-"};
  setfield(block.datesep, separator(date, datesep[block.dateorder]));
  setfield(block.timesep, separator(time, ":"));
  block.timeformat = time.fields.find('i') == std::string::npos ? 1 : 0;

  std::string decimal = singlebyte(facts.decimal);
  if (decimal.empty() || decimal == " ") decimal = ".";
  std::string thousands = singlebyte(facts.thousands);
  if (thousands.empty() || thousands == decimal) thousands = decimal == "," ? "." : ",";
  setfield(block.decimal, decimal);
  setfield(block.thousands, thousands);
  setfield(block.datalistsep, decimal == "," ? ";" : ",");

  setfield(block.currency, currencyof(facts));
  block.currencyformat = static_cast<std::uint8_t>((facts.symbolfirst ? 0 : 1) | (facts.spaced ? 2 : 0));
  block.currencydigits = static_cast<std::uint8_t>(facts.digits >= 0 && facts.digits <= 9 ? facts.digits : 2);
  return block;
}

// The user's locale is read through a locale object of its own, so the
// program's C locale (printf and friends) is never disturbed.
CountryBlock doscountry() {
  locale_t user = newlocale(LC_ALL_MASK, "", nullptr);
  if (!user) user = newlocale(LC_ALL_MASK, "C", nullptr);
  if (!user) return countryfromfacts(LocaleFacts{});
  LocaleFacts facts;
  facts.datefmt = nl_langinfo_l(D_FMT, user);
  facts.timefmt = nl_langinfo_l(T_FMT, user);
  locale_t previous = uselocale(user);
  const lconv* conv = localeconv();
  facts.decimal = conv->decimal_point;
  facts.thousands = *conv->thousands_sep ? conv->thousands_sep : conv->mon_thousands_sep;
  facts.currency = conv->currency_symbol;
  facts.intlcode = conv->int_curr_symbol;
  facts.symbolfirst = conv->p_cs_precedes != 0;  // CHAR_MAX (no value) reads as before
  facts.spaced = conv->p_sep_by_space == 1;
  facts.digits = conv->frac_digits;
  uselocale(previous);
  freelocale(user);
  return countryfromfacts(facts);
}

}  // namespace pc
