// Which host is in place, and the power-on reset of the whole machine.
#include "pc/host.h"

#include "pc/bda.h"
#include "host/hostif.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "host/scriptedhost.h"
#include "pc/video.h"

namespace pc {
namespace detail {
namespace {

bool powered = false;

// The tick of the last frame sent to the host in use.
struct Frames {
  bool sent = false;
  std::uint32_t tick = 0;
};
Frames frames;

std::unique_ptr<Host>& current() {
  static std::unique_ptr<Host> host;
  return host;
}

}  // namespace

// Until a host is chosen the PC stands powered on, its mouse driver loaded,
// behind a scripted host: the program's start-up (which resets the mouse
// and sets its ratio) runs before the terminal is taken. Every service
// entry comes here first, so nothing meets the PC switched off.
void poweron() {
  if (powered) return;
  powered = true;
  current() = makescriptedhost();
  machinereset(25);
  mousereset(true);
}

Host& host() {
  poweron();
  return *current();
}

void sethost(std::unique_ptr<Host> next) {
  poweron();
  current() = std::move(next);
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
  detail::Host& host = detail::host();
  std::uint32_t now = host.ticks();
  if (detail::frames.sent && now == detail::frames.tick) return;
  detail::frames = {true, now};
  // Drawing is work: the status call that follows must not take the
  // program for idle because the frame left it nothing to send.
  if (host.update(detail::currentscreen())) detail::kbdactivity();
}

bool hostscripted() { return detail::host().scripted(); }

}  // namespace pc
