#include "host/keydecode.h"

#include <algorithm>
#include <optional>

#include "host/cp437.h"
#include "host/keymap.h"

namespace host {
namespace {

constexpr std::size_t longest_sequence = 32;

// One step of decoding: how many bytes it took and what they gave.
struct Step {
  std::size_t length = 0;  // 0: unfinished, more bytes needed
  std::optional<Input> input;
};

Step key(std::size_t length, std::uint16_t word) {
  Input in;
  in.word = word;
  return {length, in};
}

Step nothing(std::size_t length) { return {length, std::nullopt}; }

struct Sequence {
  std::vector<int> params;
  char prefix = 0;  // a private marker such as '<' (SGR mouse) or '?'
  char final = 0;
  std::size_t length = 0;  // 0 while unfinished
};

int param(const Sequence& s, std::size_t i, int fallback) {
  return i < s.params.size() && s.params[i] > 0 ? s.params[i] : fallback;
}

// Modifier parameter m of the VT convention: m - 1 is Shift 1, Alt 2,
// Ctrl 4, Meta 8 (taken as Alt).
unsigned modifiers(int m) {
  unsigned bits = m > 1 ? static_cast<unsigned>(m - 1) : 0;
  unsigned mods = bits & (shift | alt | ctrl);
  if ((bits & 8) != 0) mods |= alt;
  return mods;
}

// Parameters, intermediates and final byte from `at` (just after CSI or SS3).
// rxvt ends some keys with '$' (Shift), which is taken as a final byte.
Sequence parse(std::string_view b, std::size_t at) {
  Sequence s;
  std::size_t i = at;
  if (i < b.size() && (b[i] == '<' || b[i] == '?' || b[i] == '>' || b[i] == '=')) s.prefix = b[i++];
  bool inparam = false;
  for (; i < b.size() && i - at < longest_sequence; ++i) {
    auto c = static_cast<unsigned char>(b[i]);
    if (c >= '0' && c <= '9') {
      if (!inparam) s.params.push_back(0);
      inparam = true;
      s.params.back() = std::min(s.params.back() * 10 + (c - '0'), 100000);
    } else if (c == ';' || c == ':') {
      if (!inparam) s.params.push_back(0);
      inparam = false;
    } else if (c == '$' || (c >= 0x40 && c <= 0x7E)) {
      s.final = static_cast<char>(c);
      s.length = i + 1;
      return s;
    } else if (c < 0x20 || c > 0x7E) {
      s.length = i;  // broken off by a control byte: drop what came so far
      return s;
    }
  }
  if (i - at >= longest_sequence) s.length = i;  // runaway: drop it
  return s;
}

std::optional<Special> letterkey(char f) {
  switch (f) {
    case 'A': return Special::up;
    case 'B': return Special::down;
    case 'C': return Special::right;
    case 'D': return Special::left;
    case 'H': return Special::home;
    case 'F': return Special::end;
    case 'P': return Special::f1;
    case 'Q': return Special::f2;
    case 'R': return Special::f3;
    case 'S': return Special::f4;
    case 'M': return Special::enter;  // keypad Enter
    default: return std::nullopt;
  }
}

std::optional<Special> tildekey(int n) {
  switch (n) {
    case 1: case 7: return Special::home;
    case 2: return Special::ins;
    case 3: return Special::del;
    case 4: case 8: return Special::end;
    case 5: return Special::pgup;
    case 6: return Special::pgdn;
    case 11: case 12: case 13: case 14: case 15:
      return static_cast<Special>(static_cast<int>(Special::f1) + n - 11);
    case 17: case 18: case 19: case 20: case 21:
      return static_cast<Special>(static_cast<int>(Special::f6) + n - 17);
    case 23: return Special::f11;
    case 24: return Special::f12;
    default: return std::nullopt;
  }
}

// A character key with modifiers (kitty's CSI u, xterm's CSI 27;m;c~).
std::optional<std::uint16_t> charkey(int code, unsigned mods) {
  switch (code) {
    case 9: return specialword(Special::tab, mods);
    case 13: return specialword(Special::enter, mods);
    case 27: return specialword(Special::escape, mods);
    case 8: case 127: return specialword(Special::backspace, mods);
    default: break;
  }
  if (code < 0x20 || code > 0x7E) return std::nullopt;
  auto c = static_cast<std::uint8_t>(code);
  if ((mods & alt) != 0) return altword(c) != 0 ? std::optional(altword(c)) : std::nullopt;
  if ((mods & ctrl) != 0 && c >= 0x40) return asciiword(static_cast<std::uint8_t>(c & 0x1F));
  if ((mods & shift) != 0 && c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 0x20);
  return asciiword(c);
}

Step mouse(const Sequence& s, int code, int x, int y) {
  Input in;
  in.kind = Input::Kind::mouse;
  in.mouse.col = std::max(x - 1, 0);
  in.mouse.row = std::max(y - 1, 0);
  // Button bits 3 are a motion without a button, or (in the old X10
  // reports, which do not say which) a release of whatever was down.
  in.mouse.motion = (code & 32) != 0 || (code & 64) != 0;
  static constexpr int buttons[] = {0, 2, 1, -1};
  in.mouse.button = (code & 64) != 0 ? -1 : buttons[code & 3];
  in.mouse.down = s.final == 'M' && (code & 3) != 3;
  return {s.length, in};
}

Step csikey(const Sequence& s) {
  unsigned mods = modifiers(param(s, 1, 1));
  switch (s.final) {
    case 'Z': return key(s.length, specialword(Special::tab, shift));
    case 'a': case 'b': case 'c': case 'd':  // rxvt's Shift with arrows
      return key(s.length, specialword(*letterkey(static_cast<char>(s.final - 0x20)), shift));
    case 'u':
      if (auto w = charkey(param(s, 0, 0), mods)) return key(s.length, *w);
      return nothing(s.length);
    case '~': case '^': case '$': case '@': {
      if (s.final == '~' && param(s, 0, 0) == 27) {
        if (auto w = charkey(param(s, 2, 0), mods)) return key(s.length, *w);
        return nothing(s.length);
      }
      if (s.final == '^') mods |= ctrl;
      if (s.final == '$') mods |= shift;
      if (s.final == '@') mods |= ctrl | shift;
      if (auto k = tildekey(param(s, 0, 0))) return key(s.length, specialword(*k, mods));
      return nothing(s.length);
    }
    default:
      if (auto k = letterkey(s.final)) return key(s.length, specialword(*k, mods));
      return nothing(s.length);
  }
}

// After ESC [ at `at`.
Step csi(std::string_view b, std::size_t at) {
  if (at < b.size() && b[at] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
    if (at + 1 >= b.size()) return nothing(0);
    char c = b[at + 1];
    if (c >= 'A' && c <= 'E') {
      return key(at + 2, specialword(static_cast<Special>(static_cast<int>(Special::f1) + c - 'A'), 0));
    }
    return nothing(at + 2);
  }
  Sequence s = parse(b, at);
  if (s.length == 0) return nothing(0);
  if (s.final == 0) return nothing(s.length);
  if (s.prefix == '<' && (s.final == 'M' || s.final == 'm') && s.params.size() >= 3) {
    return mouse(s, s.params[0], s.params[1], s.params[2]);
  }
  if (s.final == 'M' && s.prefix == 0 && s.params.empty()) {  // X10 mouse: three raw bytes
    if (s.length + 3 > b.size()) return nothing(0);
    int raw[3];
    for (std::size_t k = 0; k < 3; ++k) raw[k] = static_cast<unsigned char>(b[s.length + k]) - 32;
    s.length += 3;
    s.final = (raw[0] & 3) == 3 ? 'm' : 'M';
    return mouse(s, raw[0], raw[1], raw[2]);
  }
  if (s.prefix != 0) return nothing(s.length);
  return csikey(s);
}

// After ESC O at `at`. Konsole once put the modifier here: ESC O 5 A.
Step ss3(std::string_view b, std::size_t at) {
  Sequence s = parse(b, at);
  if (s.length == 0) return nothing(0);
  unsigned mods = modifiers(s.params.size() >= 2 ? param(s, 1, 1) : param(s, 0, 1));
  if (s.final >= 'a' && s.final <= 'd') {  // rxvt's Ctrl with arrows
    return key(s.length, specialword(*letterkey(static_cast<char>(s.final - 0x20)), ctrl));
  }
  if (auto k = letterkey(s.final)) return key(s.length, specialword(*k, mods));
  return nothing(s.length);
}

Step escape(std::string_view b, std::size_t i, bool quiet) {
  if (i + 1 >= b.size()) return quiet ? key(1, 0x011B) : nothing(0);
  auto c = static_cast<unsigned char>(b[i + 1]);
  if (c == '[') {
    Step s = csi(b, i + 2);
    if (s.length == 0 && quiet) return key(1, 0x011B);  // broken off: ESC, then what came
    return s.length == 0 ? s : Step{s.length - i, s.input};
  }
  if (c == 'O') {
    if (i + 2 >= b.size()) return quiet ? key(2, altword('O')) : nothing(0);
    Step s = ss3(b, i + 2);
    if (s.length == 0) return quiet ? key(2, altword('O')) : nothing(0);
    return {s.length - i, s.input};
  }
  // ESC and a digit stand for F1..F10 where the desktop keeps those keys.
  if (c >= '1' && c <= '9') return key(2, specialword(static_cast<Special>(static_cast<int>(Special::f1) + c - '1'), 0));
  if (c == '0') return key(2, specialword(Special::f10, 0));
  if (std::uint16_t w = altword(c); w != 0) return key(2, w);
  return key(1, 0x011B);
}

std::size_t utf8length(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  return 0;
}

// A typed character beyond ASCII, as its code page 437 character.
Step utf8(std::string_view b, std::size_t i, bool quiet) {
  std::size_t n = utf8length(static_cast<unsigned char>(b[i]));
  if (n == 0 || n > 3) return nothing(1);
  if (i + n > b.size()) return quiet ? nothing(b.size() - i) : nothing(0);
  char32_t u = static_cast<unsigned char>(b[i]) & (n == 2 ? 0x1F : 0x0F);
  for (std::size_t k = 1; k < n; ++k) {
    auto c = static_cast<unsigned char>(b[i + k]);
    if ((c & 0xC0) != 0x80) return nothing(k);
    u = u << 6 | (c & 0x3F);
  }
  int c = cp437fromunicode(u);
  if (c < 0x80) return nothing(n);  // the PC's pictures are not typed
  return key(n, static_cast<std::uint16_t>(c));
}

Step step(std::string_view b, std::size_t i, bool quiet) {
  auto c = static_cast<unsigned char>(b[i]);
  if (c == 0x1B) return escape(b, i, quiet);
  if (c >= 0x80) return utf8(b, i, quiet);
  return key(1, asciiword(c));
}

}  // namespace

Decoded keydecode(std::string_view bytes, bool quiet) {
  Decoded d;
  while (d.used < bytes.size()) {
    Step s = step(bytes, d.used, quiet);
    if (s.length == 0) break;
    d.used += s.length;
    if (s.input) d.inputs.push_back(*s.input);
  }
  return d;
}

int keyquietms(std::string_view pending, int escdelayms) {
  if (pending == "\x1b") return escdelayms;
  return std::max(escdelayms, 100);
}

}  // namespace host
