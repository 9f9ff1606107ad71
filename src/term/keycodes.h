// The key codes the program reads: the character a key gives, or minus its
// BIOS scan code when it gives none.
#pragma once

#include "term/hotkeys.h"

inline constexpr KeyCode key_enter = 10;
inline constexpr KeyCode key_esc = 27;
inline constexpr KeyCode key_space = 32;
inline constexpr KeyCode key_f1 = -59;
inline constexpr KeyCode key_f2 = -60;
inline constexpr KeyCode key_f10 = -68;
inline constexpr KeyCode key_up = -72;
inline constexpr KeyCode key_down = -80;
inline constexpr KeyCode key_left = -75;
inline constexpr KeyCode key_right = -77;
inline constexpr KeyCode key_altq = -16;
inline constexpr KeyCode key_shifttab = -15;
// Editing and paging keys of the input layer.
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
