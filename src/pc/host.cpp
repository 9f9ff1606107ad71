// Which host is in place, the PC's side of the host interface, and the
// power-on reset of the whole machine.
#include "pc/host.h"

#include <cstdlib>

#include "host/takeover.h"
#include "pc/bda.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/printer.h"
#include "pc/video.h"

namespace pc {
namespace detail {
namespace {

static_assert(host::screen_cols == video_cols);

bool powered = false;

// The tick of the last frame sent to the host in use.
struct Frames {
  bool sent = false;
  std::uint32_t tick = 0;
};
Frames frames;

// The headless host while it is the host in use, else null.
host::Headless* headless = nullptr;

std::unique_ptr<host::Host>& current() {
  static std::unique_ptr<host::Host> in;
  return in;
}

class Board final : public host::Machine {
 public:
  bool keypress(std::uint16_t word) override { return detail::kbdpush(word); }
  bool keyringempty() const override { return detail::kbdempty(); }
  void pointermove(int dcols, int drows) override { detail::mousemotion(dcols, drows); }
  void pointerbutton(int button, bool down) override { detail::mousebutton(button, down); }
  host::Screen display() const override { return detail::currentscreen(); }
  [[noreturn]] void leave(const std::string& why) override;
};

// Stateless and there from the start: the hosts that hold it may still be
// called by the handlers run at exit.
constinit Board board;

}  // namespace

host::Machine& machine() { return board; }

// Until a host is chosen the PC stands powered on, its mouse driver loaded,
// behind a scripted host: the program's start-up (which resets the mouse
// and sets its ratio) runs before the terminal is taken. Every service
// entry comes here first, so nothing meets the PC switched off.
void poweron() {
  if (powered) return;
  powered = true;
  current() = host::makescripted(machine());
  machinereset(25);
  mousereset(true);
}

host::Host& host() {
  poweron();
  return *current();
}

void sethost(std::unique_ptr<host::Host> next) {
  poweron();
  current() = std::move(next);
  headless = nullptr;
  frames = Frames{};
}

void machinereset(int terminalrows) {
  memoryclear();
  portsreset();
  videoreset(terminalrows);
  kbdreset();
  mousereset(false);
}

}  // namespace detail

void hostupdate() { detail::host().update(detail::currentscreen()); }

void hostframe() {
  host::Host& host = detail::host();
  std::uint32_t now = host.ticks();
  if (detail::frames.sent && now == detail::frames.tick) return;
  detail::frames = {true, now};
  // Drawing is work: the status call that follows must not take the
  // program for idle because the frame left it nothing to send.
  if (host.update(detail::currentscreen())) detail::kbdactivity();
}

bool hostscripted() { return detail::host().scripted(); }

namespace {

host::Terminal* terminal = nullptr;
using detail::headless;

}  // namespace

namespace detail {

void Board::leave(const std::string& why) {
  terminal = nullptr;  // nothing left for the exit to give back
  detail::printerclose();
  host::terminalgive(why);
  std::exit(1);
}

}  // namespace detail

namespace {

void headlessclose() {
  if (headless == nullptr) return;
  headless->finish();
  detail::printerclose();
}

}  // namespace

bool hostterminal() {
  if (terminal != nullptr) return true;
  std::unique_ptr<host::Terminal> opened = host::openterminal(detail::machine());
  if (opened == nullptr) return false;
  terminal = opened.get();
  int rows = opened->rows();
  detail::sethost(std::move(opened));
  // The adapter follows the terminal's height; the keyboard, the mouse and
  // what start-up set there stay as they are.
  detail::videoreset(rows);
  detail::printerreset(false);
  static bool registered = false;
  if (!registered) std::atexit(hostclose);
  registered = true;
  return true;
}

// What the program leaves on the screen when it ends without clearing it
// (the farewell line) stays on the normal screen.
void hostclose() {
  if (terminal == nullptr) return;
  host::Screen screen = detail::currentscreen();
  terminal->update(screen);
  detail::printerclose();
  terminal->giveback(screen);
  terminal = nullptr;
  detail::sethost(host::makescripted(detail::machine()));
}

// The printer ports are the real ones.
void hostheadless(bool progress) {
  std::unique_ptr<host::Headless> made = host::makeheadless(detail::machine(), progress);
  host::Headless* made_headless = made.get();
  detail::sethost(std::move(made));
  headless = made_headless;
  detail::videoreset(25);
  detail::mousereset(false);  // nothing to move either
  detail::printerreset(false);
  static bool registered = false;
  if (!registered) std::atexit(headlessclose);
  registered = true;
}

bool hostisheadless() { return headless != nullptr; }

bool hostprogressdue() { return headless != nullptr && headless->progressdue(); }

void hostprogress(const std::string& line) {
  if (headless != nullptr) headless->progress(line);
}

int hostunanswered() { return headless != nullptr ? headless->unanswered() : 0; }

void hostheadlessend() { headlessclose(); }

}  // namespace pc
