#include "pc/scripted.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "pc/bda.h"
#include "pc/keyboard.h"
#include "host/keymap.h"
#include "pc/mouse.h"
#include "pc/printer.h"
#include "host/scriptedhost.h"
#include "pc/video.h"

namespace pc {
namespace {

struct Event {
  enum class Kind { key, motion, button } kind = Kind::key;
  std::uint16_t word = 0;
  int a = 0, b = 0;  // motion: columns, rows; button: which, down
};

// Empty polls in a row after which the program is taken to wait for a key
// that no test will send.
constexpr long giveup_polls = 100000;
// The clock creeps on while the program polls or watches it, so that its
// waits end; a test that needs exact ticks moves them itself.
constexpr long polls_per_tick = 100;
constexpr long reads_per_tick = 1000;

struct Script {
  std::deque<Event> queue;
  int rows = 25, cols = 80;
  std::uint32_t ticks = 0;
  long emptypolls = 0;
  long tickreads = 0;
  bool pointerplaced = false;
  int beeps = 0;
  std::vector<std::uint8_t> sent;  // the display as last sent to the terminal
  int sentrows = 0;
};

Script state;

[[noreturn]] void starved(const char* what) {
  std::fprintf(stderr, "scripted host: the program %s a key but none is queued\n", what);
  std::fflush(stderr);
  std::abort();
}

void apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::key: detail::kbdpush(e.word); break;
    case Event::Kind::motion: detail::mousemotion(e.a, e.b); break;
    case Event::Kind::button: detail::mousebutton(e.a, e.b != 0); break;
  }
}

void deliverfront() {
  apply(state.queue.front());
  state.queue.pop_front();
  state.emptypolls = 0;
}

bool frontis(Event::Kind kind) { return !state.queue.empty() && state.queue.front().kind == kind; }

// Nothing for the program while it polls: time passes, up to a point.
void idlepoll() {
  if (++state.emptypolls % polls_per_tick == 0) ++state.ticks;
  if (state.emptypolls < giveup_polls) return;
  if (state.queue.empty()) starved("polls for");
  std::fprintf(stderr, "scripted host: the program polls for a key but does not read the mouse "
                       "event queued next\n");
  std::fflush(stderr);
  std::abort();
}

class ScriptedHost final : public detail::Host {
 public:
  // The display is kept as a terminal would show it. Nothing is reported
  // as sent: a scripted terminal takes no time, and the keyboard's idle
  // waits must not depend on what the screen does.
  bool update(const detail::Screen& screen) override {
    state.sent.assign(screen.cells, screen.cells + screen.rows * detail::video_cols * 2);
    state.sentrows = screen.rows;
    return false;
  }

  // A key at the front of the queue arrives at the next keyboard poll.
  // Mouse events wait until the program has placed the pointer, as the key
  // wait does when it begins (after which it forgets earlier clicks), and
  // then all happen at its next keyboard poll. A key read takes everything
  // up to the next key.
  void poll(detail::Wait wait) override {
    state.tickreads = 0;
    switch (wait) {
      case detail::Wait::look:
      case detail::Wait::idle:
        if (state.pointerplaced) {
          state.pointerplaced = false;
          while (!state.queue.empty() && !frontis(Event::Kind::key)) deliverfront();
        }
        if (frontis(Event::Kind::key)) deliverfront();
        else if (wait == detail::Wait::idle) idlepoll();
        break;
      case detail::Wait::pointer:
        state.pointerplaced = true;
        break;
      case detail::Wait::block:
        while (detail::kbdempty()) {
          if (state.queue.empty()) starved("waits for");
          deliverfront();
        }
        break;
    }
  }

  void bell() override { ++state.beeps; }

  std::uint32_t ticks() override {
    if (++state.tickreads % reads_per_tick == 0) ++state.ticks;
    return state.ticks;
  }

  int rows() const override { return state.rows; }
  int cols() const override { return state.cols; }
  bool scripted() const override { return true; }
};

void queue(Event e) { state.queue.push_back(e); }

detail::Screen shown() { return detail::currentscreen(); }

std::uint16_t cell(int row, int col) {
  detail::Screen s = shown();
  if (row < 1 || row > s.rows || col < 1 || col > detail::video_cols) return 0;
  std::size_t at = static_cast<std::size_t>(((row - 1) * detail::video_cols + col - 1) * 2);
  return static_cast<std::uint16_t>(s.cells[at] | s.cells[at + 1] << 8);
}

// Row 1..rows of a display image as text, code 0 as a blank.
std::string rowtext(const std::uint8_t* cells, int rows, int row) {
  std::string text;
  if (row < 1 || row > rows) return text;
  for (int col = 0; col < detail::video_cols; ++col) {
    auto c = static_cast<char>(cells[static_cast<std::size_t>(((row - 1) * detail::video_cols + col) * 2)]);
    text += c == 0 ? ' ' : c;
  }
  return text;
}

}  // namespace

namespace detail {

std::unique_ptr<Host> makescriptedhost() { return std::make_unique<ScriptedHost>(); }

}  // namespace detail

namespace script {

void install() {
  state = Script{};
  detail::sethost(detail::makescriptedhost());
  detail::machinereset(state.rows);
  detail::printerreset(true);
}

void setsize(int rows, int cols) {
  state.rows = rows;
  state.cols = cols;
  detail::videoreset(rows);
}

void key(std::uint16_t biosword) { queue({Event::Kind::key, biosword, 0, 0}); }

void keys(std::string_view text) {
  for (char c : text) key(detail::asciiword(static_cast<unsigned char>(c)));
}

std::size_t pendingkeys() {
  std::size_t n = 0;
  for (const Event& e : state.queue) n += e.kind == Event::Kind::key;
  std::uint16_t head = detail::rdw(detail::bda_kbdhead), tail = detail::rdw(detail::bda_kbdtail);
  return n + static_cast<std::size_t>((tail - head + 32) % 32 / 2);
}

void mousepresent(bool present) { detail::mousereset(present); }
void mousemove(int dcols, int drows) { queue({Event::Kind::motion, 0, dcols, drows}); }
void mousebutton(int button, bool down) { queue({Event::Kind::button, 0, button, down ? 1 : 0}); }

void settle() {
  while (!state.queue.empty() && state.queue.front().kind != Event::Kind::key) deliverfront();
}

void altdown(bool down) {
  std::uint8_t flags = detail::rdb(detail::bda_kbdflags);
  detail::wrb(detail::bda_kbdflags, static_cast<std::uint8_t>(down ? flags | 0x08 : flags & ~0x08));
}

void advanceticks(std::uint32_t ticks) { state.ticks += ticks; }
std::uint32_t ticks() { return state.ticks; }

void setprinter(int port, Printer how, std::size_t afterbytes) { detail::printerscript(port, how, afterbytes); }
std::string printed(int port) { return detail::printerscripted(port); }

std::string displayrow(int row) { return rowtext(shown().cells, shown().rows, row); }

std::string terminalrow(int row) { return rowtext(state.sent.data(), state.sentrows, row); }

std::uint8_t displayattr(int row, int col) { return static_cast<std::uint8_t>(cell(row, col) >> 8); }
int displayrows() { return shown().rows; }
int cursorrow() { return shown().cursorrow + 1; }
int cursorcol() { return shown().cursorcol + 1; }
bool cursorvisible() { return shown().cursorvisible; }
int beeps() { return state.beeps; }

}  // namespace script
}  // namespace pc
