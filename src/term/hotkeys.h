// Hot keys, idle callbacks and the Alt watcher: what runs inside a key wait.
#pragma once

#include <cstdint>

using KeyCode = std::int16_t;  // character code, or minus the BIOS scan code

using HotKeyHandler = std::int16_t (*)();
using IdleCallback = void (*)();
using AltWatcher = void (*)(std::int16_t down);

inline constexpr int HotKeyMax = 30;
inline constexpr int IdleMax = 5;

// 1 registered; 0 for a null handler, a full table or a key already there
// (the first handler stays).
std::int16_t keyhook(KeyCode key, HotKeyHandler handler);
// Removes the key's entry and returns its handler, or null.
HotKeyHandler keyunhook(KeyCode key);
// The handler of the first entry with the key, or null.
HotKeyHandler keyhandler(KeyCode key);

// 1 registered; 0 when 5 are registered or the function is already there.
std::int16_t idleadd(IdleCallback callback);
// Removes it if present; returns 1.
std::int16_t idledel(IdleCallback callback);
// Runs every idle callback in table order.
void idlerun();

// Sets (or with null clears) the function told when Alt goes down and up.
std::int16_t altwatch(AltWatcher watcher);
// One key wait's view of the Alt key; starts "up".
struct AltState {
  bool down = false;
};
// Tells the watcher, if any, when the Alt bit of the keyboard flags has
// changed since the last check of this wait.
void altcheck(AltState& state);

// The help viewer F1 shows (null: F1 does nothing). The input layer sets it.
void ttysethelp(void (*helpshow)());
// F1 help and F2 screen save, as ttyopen registers them.
void ttyhookterminalkeys();

// Empty tables, no watcher, no help (tests).
void hotkeysreset();
