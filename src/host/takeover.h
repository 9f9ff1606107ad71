// Taking the terminal over and giving it back on every way out.
//
// The terminal settings are taken once, before anything changes them; the
// bytes that give the terminal back are made in advance, so that a signal
// handler only writes them and resets the settings, each step best-effort.
// Normal exit goes through terminalgive(); every signal whose default ends
// the process (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, the
// crashes SIGSEGV, SIGABRT, SIGBUS, SIGFPE, ...) gives the terminal back and
// then dies of its signal. SIGPIPE and SIGXFSZ do nothing: the write that
// caused them fails instead. Ctrl-Z (SIGTSTP) gives it back and suspends;
// on SIGCONT it is taken again and the display is to be repainted.
// Standard error is held in a temporary file while the terminal is taken,
// and copied out once it is given back.
#pragma once

#include <string_view>

namespace host {

// Raw mode on `fd` (Ctrl-C and Ctrl-\ as ordinary keys, Ctrl-Z still
// suspending), then the `enter` bytes; `leave` undoes them. False when the
// settings cannot be read.
bool terminaltake(int fd, std::string_view enter, std::string_view leave);
// Gives the terminal back, writes `after` on the normal screen, shows the
// held standard error. Safe to call when nothing was taken.
void terminalgive(std::string_view after);

// Readable when a signal asks for attention (resize, resume).
int terminalwakefd();
// What the signals asked for since the last call; the wake pipe is drained.
struct Attention {
  bool resized = false;
  bool resumed = false;
};
Attention terminalattention();

}  // namespace host
