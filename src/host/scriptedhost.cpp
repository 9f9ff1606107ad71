// The scripted host: the test's queue of keys and mouse events reaches the
// PC as the program polls, and running out of keys while the program waits
// for one ends the test with a clear message, never a hang.
#include "host/scriptedhost.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "host/keymap.h"

namespace host {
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

void apply(Machine& machine, const Event& e) {
  switch (e.kind) {
    case Event::Kind::key: machine.keypress(e.word); break;
    case Event::Kind::motion: machine.pointermove(e.a, e.b); break;
    case Event::Kind::button: machine.pointerbutton(e.a, e.b != 0); break;
  }
}

void deliverfront(Machine& machine) {
  apply(machine, state.queue.front());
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

class ScriptedHost final : public Host {
 public:
  explicit ScriptedHost(Machine& machine) : machine_(machine) {}

  // The display is kept as a terminal would show it. Nothing is reported
  // as sent: a scripted terminal takes no time, and the keyboard's idle
  // waits must not depend on what the screen does.
  bool update(const Screen& screen) override {
    state.sent.assign(screen.cells, screen.cells + screen.rows * screen_cols * 2);
    state.sentrows = screen.rows;
    return false;
  }

  // A key at the front of the queue arrives at the next keyboard poll.
  // Mouse events wait until the program has placed the pointer, as the key
  // wait does when it begins (after which it forgets earlier clicks), and
  // then all happen at its next keyboard poll. A key read takes everything
  // up to the next key.
  void poll(Wait wait) override {
    state.tickreads = 0;
    switch (wait) {
      case Wait::look:
      case Wait::idle:
        if (state.pointerplaced) {
          state.pointerplaced = false;
          while (!state.queue.empty() && !frontis(Event::Kind::key)) deliverfront(machine_);
        }
        if (frontis(Event::Kind::key)) deliverfront(machine_);
        else if (wait == Wait::idle) idlepoll();
        break;
      case Wait::pointer:
        state.pointerplaced = true;
        break;
      case Wait::block:
        while (machine_.keyringempty()) {
          if (state.queue.empty()) starved("waits for");
          deliverfront(machine_);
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

 private:
  Machine& machine_;
};

void queue(Event e) { state.queue.push_back(e); }

}  // namespace

std::unique_ptr<Host> makescripted(Machine& machine) { return std::make_unique<ScriptedHost>(machine); }

namespace script {

void reset() { state = Script{}; }

void setsize(int rows, int cols) {
  state.rows = rows;
  state.cols = cols;
}

int rows() { return state.rows; }

void key(std::uint16_t biosword) { queue({Event::Kind::key, biosword, 0, 0}); }

void keys(std::string_view text) {
  for (char c : text) key(asciiword(static_cast<unsigned char>(c)));
}

std::size_t queuedkeys() {
  std::size_t n = 0;
  for (const Event& e : state.queue) n += e.kind == Event::Kind::key;
  return n;
}

void mousemove(int dcols, int drows) { queue({Event::Kind::motion, 0, dcols, drows}); }
void mousebutton(int button, bool down) { queue({Event::Kind::button, 0, button, down ? 1 : 0}); }

void settle(Machine& machine) {
  while (!state.queue.empty() && state.queue.front().kind != Event::Kind::key) deliverfront(machine);
}

void advanceticks(std::uint32_t ticks) { state.ticks += ticks; }
std::uint32_t ticks() { return state.ticks; }
int beeps() { return state.beeps; }

std::string rowtext(const std::uint8_t* cells, int rows, int row) {
  std::string text;
  if (row < 1 || row > rows) return text;
  for (int col = 0; col < screen_cols; ++col) {
    auto c = static_cast<char>(cells[static_cast<std::size_t>(((row - 1) * screen_cols + col) * 2)]);
    text += c == 0 ? ' ' : c;
  }
  return text;
}

std::string terminalrow(int row) { return rowtext(state.sent.data(), state.sentrows, row); }

}  // namespace script
}  // namespace host
