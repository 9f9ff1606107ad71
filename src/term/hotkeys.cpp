/*
 * Keeps the hot keys, idle callbacks, Alt watcher and help viewer in one static set of tables that
 * the key wait consults. ttygetkey looks up each code with keyhandler and runs the handler it
 * finds, while the polling loops call altcheck and idlerun between looks at the keyboard. Null,
 * duplicate and surplus entries are refused, so a lookup has at most one match.
 */
#include "term/hotkeys.h"

#include <algorithm>
#include <array>

#include "pc/memory.h"
#include "term/output.h"
#include "term/screen.h"
#include "term/screensave.h"

namespace {

struct HotKey {
  KeyCode key;
  HotKeyHandler handler;
};

// Both tables are kept packed in registration order: removing an entry
// moves the later ones up.
struct Tables {
  std::array<HotKey, HotKeyMax> keys{};
  int keycount = 0;
  std::array<IdleCallback, IdleMax> idle{};
  int idlecount = 0;
  AltWatcher watcher = nullptr;
  void (*help)() = nullptr;
};

Tables tables;

// The pointer leads into the packed table, so it is good only until a removal shifts the entries.
HotKey* findkey(KeyCode key) {
  auto end = tables.keys.begin() + tables.keycount;
  auto it = std::find_if(tables.keys.begin(), end, [key](const HotKey& h) { return h.key == key; });
  return it == end ? nullptr : &*it;
}

IdleCallback* findidle(IdleCallback callback) {
  auto end = tables.idle.begin() + tables.idlecount;
  auto it = std::find(tables.idle.begin(), end, callback);
  return it == end ? nullptr : &*it;
}

std::int16_t helpkey() {
  if (tables.help == nullptr) return 1;
  TtyPos pos = ttygetpos();
  tables.help();
  ttysetpos(pos);
  ttyflush();
  return 1;
}

std::int16_t savekey() {
  screensave();
  return 1;
}

constexpr std::uint16_t altbit = 0x0008;

}  // namespace

std::int16_t keyhook(KeyCode key, HotKeyHandler handler) {
  if (handler == nullptr || tables.keycount == HotKeyMax || findkey(key) != nullptr) return 0;
  tables.keys[static_cast<std::size_t>(tables.keycount++)] = HotKey{key, handler};
  return 1;
}

HotKeyHandler keyunhook(KeyCode key) {
  HotKey* entry = findkey(key);
  if (entry == nullptr) return nullptr;
  // Taken before the copy, which overwrites this slot with the next entry.
  HotKeyHandler handler = entry->handler;
  // With A, B, C and A removed, B and C move to slots 0 and 1 and the count drops to 2; what is
  // left in slot 2 lies beyond the count and is not found.
  std::copy(entry + 1, tables.keys.begin() + tables.keycount, entry);
  --tables.keycount;
  return handler;
}

HotKeyHandler keyhandler(KeyCode key) {
  HotKey* entry = findkey(key);
  return entry == nullptr ? nullptr : entry->handler;
}

std::int16_t idleadd(IdleCallback callback) {
  if (callback == nullptr || tables.idlecount == IdleMax || findidle(callback) != nullptr) return 0;
  tables.idle[static_cast<std::size_t>(tables.idlecount++)] = callback;
  return 1;
}

std::int16_t idledel(IdleCallback callback) {
  IdleCallback* entry = findidle(callback);
  if (entry != nullptr) {
    std::copy(entry + 1, tables.idle.begin() + tables.idlecount, entry);
    --tables.idlecount;
  }
  return 1;
}

void idlerun() {
  // A callback may add or remove callbacks; walk by index.
  for (int i = 0; i < tables.idlecount; ++i) tables.idle[static_cast<std::size_t>(i)]();
}

std::int16_t altwatch(AltWatcher watcher) {
  tables.watcher = watcher;
  return 1;
}

void altcheck(AltState& state) {
  if (tables.watcher == nullptr) return;
  bool alt = (pc::peekw(0x0040, 0x0017) & altbit) != 0;
  // A wait starts with "up", so Alt already held is reported on its first check; after that only a
  // change gets through.
  if (alt == state.down) return;
  state.down = alt;
  tables.watcher(alt ? 1 : 0);
}

void ttysethelp(void (*helpshow)()) { tables.help = helpshow; }

// keyhook refuses a key already there, so a second ttyopen changes nothing.
void ttyhookterminalkeys() {
  keyhook(-59, helpkey);
  keyhook(-60, savekey);
}

void hotkeysreset() { tables = Tables{}; }
