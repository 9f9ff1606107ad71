/*
 * Finds a paper size in points from a print command, a media name or the locale. paperforcommand
 * cuts out the name after "media=" and hands it to papernamed, which tries the fixed names and
 * then the dimensions in the name itself. Where that gives nothing, paperlocale decides by
 * country.
 */
#include "export/paper.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace exports {
namespace {

std::string lowered(std::string_view s) {
  std::string out(s);
  // tolower takes only unsigned char values or EOF, hence the parameter's type.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A self-describing name ends in WIDTHxHEIGHT and "mm" or "in".
bool pwgsize(const std::string& name, Paper& paper) {
  const auto underscore = name.rfind('_');
  // At least five characters must follow the last underscore, as in "1x1mm", so cutting off the
  // two of the unit below stays in range.
  if (underscore == std::string::npos || name.size() < underscore + 6) return false;
  const std::string dims = name.substr(underscore + 1);
  const std::string unit = dims.substr(dims.size() - 2);
  const double scale = unit == "mm" ? 72.0 / 25.4 : unit == "in" ? 72.0 : 0.0;
  if (scale == 0.0) return false;
  char* end = nullptr;
  const double w = std::strtod(dims.c_str(), &end);
  if (end == nullptr || *end != 'x') return false;
  const double h = std::strtod(end + 1, &end);
  // The height must end exactly where the unit begins. "iso_a4_210x297mm" gives 210 and 297,
  // scaled by 72/25.4 to about 595.28 by 841.89 points. `paper` is written only after every check
  // has passed.
  if (end != dims.c_str() + dims.size() - 2 || w <= 0 || h <= 0) return false;
  paper = Paper{w * scale, h * scale};
  return true;
}

const char* localesetting() {
  // The first variable that is set and not empty wins; an empty one counts as unset.
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

}  // namespace

bool papernamed(std::string_view media, Paper& paper) {
  const std::string name = lowered(media);
  if (name == "a4") paper = paper_a4;
  else if (name == "letter") paper = paper_letter;
  else if (name == "legal") paper = paper_legal;
  else if (name == "a3") paper = paper_a3;
  else return pwgsize(name, paper);
  return true;
}

Paper paperlocale() {
  // The countries whose locales print on Letter.
  static constexpr std::string_view letter[] = {"US", "CA", "MX", "PH", "CL", "CO", "VE", "CR",
                                                "GT", "PA", "SV", "DO", "NI", "PR"};
  const std::string_view locale = localesetting();
  const auto underscore = locale.find('_');
  if (underscore == std::string_view::npos) return paper_a4;
  // "en_US.UTF-8" gives "US"; "C" has no underscore and has already become A4.
  const std::string_view country = locale.substr(underscore + 1, 2);
  return std::find(std::begin(letter), std::end(letter), country) != std::end(letter) ? paper_letter
                                                                                      : paper_a4;
}

Paper paperforcommand(std::string_view command) {
  const auto at = command.find("media=");
  if (at != std::string_view::npos) {
    const std::string_view rest = command.substr(at + 6);
    // The name stops at a blank, comma, tab or quote, or runs to the command's end.
    const std::string_view name = rest.substr(0, rest.find_first_of(" ,\t'\""));
    Paper paper{};
    if (papernamed(name, paper)) return paper;
  }
  return paperlocale();
}

}  // namespace exports
