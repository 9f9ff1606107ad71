#include "host/takeover.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "base/writeall.h"

namespace host {
namespace {

// Everything the handlers touch lives here, fixed in size and ready.
struct Taken {
  bool active = false;
  int fd = -1;
  termios saved{};
  termios raw{};
  std::array<char, 256> enter{};
  std::size_t enterlength = 0;
  std::array<char, 256> leave{};
  std::size_t leavelength = 0;
  int stderrsaved = -1;  // the real standard error while it is held
  int stderrheld = -1;   // the file holding it
  std::array<int, 2> wake{-1, -1};
};

Taken taken;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;

std::array<struct sigaction, NSIG> previous{};
std::array<bool, NSIG> installed{};

// Every signal whose default ends the process gives the terminal back
// first. SIGPIPE and SIGXFSZ are caught and do nothing, so that a write to
// a printer command that quit, or a capture file over the size limit,
// comes back short to the program's own error path; a handler (unlike
// ignoring them) is not passed on to the commands the program starts.
bool ends(int sig) {
  switch (sig) {
    case SIGKILL: case SIGSTOP: case SIGTSTP: case SIGTTIN: case SIGTTOU: case SIGCONT:
    case SIGCHLD: case SIGURG: case SIGWINCH: case SIGPIPE: case SIGXFSZ:
      return false;
    default:
      return true;
  }
}

void copy(std::array<char, 256>& to, std::size_t& length, std::string_view from) {
  length = std::min(from.size(), to.size());
  std::memcpy(to.data(), from.data(), length);
}

void leave() {
  base::writeall(taken.fd, {taken.leave.data(), taken.leavelength});
  tcsetattr(taken.fd, TCSANOW, &taken.saved);
}

void enter() {
  tcsetattr(taken.fd, TCSANOW, &taken.raw);
  base::writeall(taken.fd, {taken.enter.data(), taken.enterlength});
}

// The held standard error goes back to where it was, and what it holds
// follows it out.
void releasestderr() {
  if (taken.stderrsaved < 0) return;
  dup2(taken.stderrsaved, 2);
  close(taken.stderrsaved);
  taken.stderrsaved = -1;
  lseek(taken.stderrheld, 0, SEEK_SET);
  char buffer[512];
  ssize_t n;
  while ((n = read(taken.stderrheld, buffer, sizeof buffer)) > 0) base::writeall(2, {buffer, static_cast<std::size_t>(n)});
  close(taken.stderrheld);
  taken.stderrheld = -1;
}

void holdstderr() {
  if (isatty(2) == 0) return;
  int held = memfd_create("stderr", MFD_CLOEXEC);
  if (held < 0) return;
  taken.stderrsaved = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (taken.stderrsaved < 0 || dup2(held, 2) < 0) {
    close(held);
    if (taken.stderrsaved >= 0) close(taken.stderrsaved);
    taken.stderrsaved = -1;
    return;
  }
  taken.stderrheld = held;
}

void wakeup() {
  int saved = errno;
  char c = 0;
  if (taken.wake[1] >= 0) (void)!write(taken.wake[1], &c, 1);
  errno = saved;
}

void onfatal(int sig) {
  if (taken.active) {
    taken.active = false;
    leave();
    releasestderr();
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void onstop(int) {
  int saved = errno;
  if (taken.active) leave();
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Here again after SIGCONT.
  sigprocmask(SIG_BLOCK, &set, nullptr);
  struct sigaction sa {};
  sa.sa_handler = onstop;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
  if (taken.active) enter();
  resumed = 1;
  wakeup();
  errno = saved;
}

void oncontinue(int) {
  resumed = 1;
  wakeup();
}

void onresize(int) {
  resized = 1;
  wakeup();
}

void onwritefault(int) {}

void set(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  auto at = static_cast<std::size_t>(sig);
  installed[at] = sigaction(sig, &sa, &previous[at]) == 0;
}

// A signal the program was started with ignored (SIGHUP under nohup) ends
// nothing and stays ignored. The signals between the standard ones and
// SIGRTMIN belong to the C library and are left alone.
void install() {
  for (int sig = 1; sig <= SIGRTMAX; ++sig) {
    if (!ends(sig) || (sig > SIGSYS && sig < SIGRTMIN)) continue;
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) set(sig, onfatal);
  }
  set(SIGPIPE, onwritefault);
  set(SIGXFSZ, onwritefault);
  set(SIGTSTP, onstop);
  set(SIGCONT, oncontinue);
  set(SIGWINCH, onresize);
}

void uninstall() {
  for (std::size_t at = 1; at < installed.size(); ++at) {
    if (installed[at]) sigaction(static_cast<int>(at), &previous[at], nullptr);
    installed[at] = false;
  }
}

}  // namespace

bool terminaltake(int fd, std::string_view enterbytes, std::string_view leavebytes) {
  if (taken.active) return true;
  termios saved{};
  if (tcgetattr(fd, &saved) != 0) return false;
  taken.fd = fd;
  taken.saved = saved;
  taken.raw = saved;
  cfmakeraw(&taken.raw);
  taken.raw.c_lflag |= ISIG;  // only Ctrl-Z keeps its signal
  taken.raw.c_cc[VINTR] = _POSIX_VDISABLE;
  taken.raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  taken.raw.c_cc[VMIN] = 0;
  taken.raw.c_cc[VTIME] = 0;
  copy(taken.enter, taken.enterlength, enterbytes);
  copy(taken.leave, taken.leavelength, leavebytes);
  if (taken.wake[0] < 0 && pipe2(taken.wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) taken.wake = {-1, -1};
  resized = 0;
  resumed = 0;
  holdstderr();
  taken.active = true;
  install();
  enter();
  return true;
}

void terminalgive(std::string_view after) {
  if (!taken.active) return;
  taken.active = false;
  uninstall();
  leave();
  base::writeall(taken.fd, after);
  releasestderr();
}

int terminalwakefd() { return taken.wake[0]; }

Attention terminalattention() {
  if (resized == 0 && resumed == 0) return {};
  char buffer[64];
  if (taken.wake[0] >= 0) {
    while (read(taken.wake[0], buffer, sizeof buffer) > 0) {
    }
  }
  Attention a;
  a.resized = resized != 0;
  a.resumed = resumed != 0;
  resized = 0;
  resumed = 0;
  return a;
}

}  // namespace host
