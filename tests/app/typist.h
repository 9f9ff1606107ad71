// Keys typed one at a time: the next key is queued only when the program
// waits with nothing queued, as a person types. A one-key answer empties
// the type-ahead, so keys queued all at once would be swallowed.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

#include "pc/scripted.h"
#include "term/hotkeys.h"

namespace typist {

inline std::deque<std::uint16_t> keys;

inline void feed() {
  if (pc::script::pendingkeys() == 0 && !keys.empty()) {
    pc::script::key(keys.front());
    keys.pop_front();
  }
}

// Queues the keys behind those not yet typed; letters and digits may be
// given as their characters.
inline void type(std::initializer_list<std::uint16_t> words) {
  keys.insert(keys.end(), words);
  idleadd(feed);
}

inline bool done() { return keys.empty() && pc::script::pendingkeys() == 0; }

}  // namespace typist
