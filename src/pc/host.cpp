// Which host is in place, and the power-on reset of the whole machine.
#include "pc/host.h"

#include "pc/bda.h"
#include "pc/hostif.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/scriptedhost.h"
#include "pc/video.h"

namespace pc {
namespace detail {
namespace {

std::unique_ptr<Host>& current() {
  // Until a host is chosen the PC stands powered on, its mouse driver
  // loaded, behind a scripted host: the program's start-up (which resets
  // the mouse and sets its ratio) runs before the terminal is taken.
  static std::unique_ptr<Host> host = [] {
    machinereset(25);
    mousereset(true);
    return makescriptedhost();
  }();
  return host;
}

}  // namespace

Host& host() { return *current(); }

void sethost(std::unique_ptr<Host> next) { current() = std::move(next); }

void machinereset(int terminalrows) {
  memoryclear();
  portsreset();
  videoreset(terminalrows);
  kbdreset();
  mousereset(false);
}

}  // namespace detail

void hostupdate() { detail::host().update(detail::currentscreen()); }

bool hostscripted() { return detail::host().scripted(); }

}  // namespace pc
