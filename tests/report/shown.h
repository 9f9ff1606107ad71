// Whether some display row holds a text (message boxes, lists).
#pragma once

#include <string>

#include "pc/scripted.h"

inline bool shown(const std::string& text) {
  for (int r = 1; r <= pc::script::displayrows(); ++r)
    if (pc::script::displayrow(r).find(text) != std::string::npos) return true;
  return false;
}
