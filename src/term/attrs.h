// The attribute tables: one row of 26 PC text attributes per colour scheme.
// Callers name entries by role (3 normal screen, 4 message boxes, 10
// prompts, 11 message line, 13 emphasis, 22 shadow, 23 3-D frame, 24
// highlight bar, 25 3-D shadow ...), never colours.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int AttrEntries = 26;
inline constexpr int AttrSchemes = 10;

using AttrTable = std::array<std::uint8_t, AttrEntries>;

// attrtables[n - 1] is the table of colour scheme n.
extern const std::array<AttrTable, AttrSchemes> attrtables;

// Entry n (0..25) of the active table; 0 for any other n.
std::uint8_t ttyattr(int entry);
const AttrTable& ttyattrtable();
// The table of a scheme number: 1..10 as numbered, anything else scheme 2.
const AttrTable& attrscheme(int scheme);
// Makes the header's colour scheme the active table (ttyvideo does this).
void attrselect();
