// Texts compared without regard to case, letter by letter as the C library
// folds them: database and device names, option words, month names.
#pragma once

#include <cctype>
#include <string_view>

namespace base {

inline bool sameletters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace base
