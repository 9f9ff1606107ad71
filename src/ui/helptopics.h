// The help topics of the program: each topic's name and the byte offset at
// which its text starts in orrery.hlp (offset 0: no such topic). The help
// file is built to match: see data/orrery.txt and tools/helpbuild.py.
#pragma once

#include <array>
#include <cstdint>

struct HelpTopic {
  const char* name;  // upper case; help keys are looked up in capitals
  std::uint32_t offset;
};

inline constexpr int HelpTopicCount = 17;

extern const std::array<HelpTopic, HelpTopicCount> helptopics;
