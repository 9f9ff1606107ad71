// The paper a printed report is laid out on.
#pragma once

#include <string_view>

namespace exports {

struct Paper {
  double width, height;  // PostScript points
};
inline constexpr Paper paper_a4{595.2756, 841.8898};
inline constexpr Paper paper_letter{612.0, 792.0};
inline constexpr Paper paper_legal{612.0, 1008.0};
inline constexpr Paper paper_a3{841.8898, 1190.5512};

// A media name as the spooler takes it ("A4", "A3", "Letter", "Legal",
// "iso_a4_210x297mm", "na_letter_8.5x11in"): false when it names none.
bool papernamed(std::string_view media, Paper& paper);
// Letter where the locale's paper setting (LC_ALL, LC_PAPER, LANG) names a
// country that uses it, otherwise A4.
Paper paperlocale();
// The paper a print command asks for with "-o media=NAME", else the locale's.
Paper paperforcommand(std::string_view command);

}  // namespace exports
