// How often a text holds a piece (not overlapping), for tests that count
// what a page or a file shows.
#pragma once

#include <string>

inline int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}
