// The editing and paging keys the input layer reads, beyond the ones the
// terminal names (term/keys.h): minus their BIOS scan codes, or the
// control character they produce.
#pragma once

#include "term/keys.h"

inline constexpr KeyCode key_backspace = 8;
inline constexpr KeyCode key_tab = 9;
inline constexpr KeyCode key_return = 13;  // getkey turns it into 10; lists take both
inline constexpr KeyCode key_ctrlx = 24;
inline constexpr KeyCode key_ctrly = 25;
inline constexpr KeyCode key_home = -71;
inline constexpr KeyCode key_pgup = -73;
inline constexpr KeyCode key_end = -79;
inline constexpr KeyCode key_pgdn = -81;
inline constexpr KeyCode key_ins = -82;
inline constexpr KeyCode key_del = -83;
inline constexpr KeyCode key_ctrlleft = -115;
inline constexpr KeyCode key_ctrlright = -116;
inline constexpr KeyCode key_ctrlend = -117;
inline constexpr KeyCode key_ctrlpgdn = -118;
inline constexpr KeyCode key_ctrlhome = -119;
inline constexpr KeyCode key_ctrlpgup = -132;
