#include "pc/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

#include "pc/bios.h"
#include "pc/dosfile.h"
#include "pc/keyboard.h"

namespace pc {
namespace detail {
namespace {

constexpr auto job_idle = std::chrono::seconds(2);
constexpr std::uint8_t ready = prn_selected | prn_notbusy;
constexpr std::uint8_t unset = prn_timeout | prn_ioerror;

struct Port {
  std::string setting;  // a path, "|command", or empty
  int fd = -1;
  pid_t child = -1;     // the command of a piped job
  Clock::time_point last{};
  script::Printer state = script::Printer::ready;
  std::string printed;  // what the scripted port received
};

struct Printers {
  bool scripted = false;
  std::array<Port, 3> ports;
  std::vector<pid_t> ending;  // commands whose input is closed, not yet reaped
};

Printers printers;

bool piped(const Port& p) { return !p.setting.empty() && p.setting[0] == '|'; }

bool onpath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
    std::string file = (dir.empty() ? "." : dir) + "/" + std::string(name);
    if (access(file.c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string setting(int port) {
  std::string name = "LPT" + std::to_string(port + 1);
  if (const char* value = std::getenv(name.c_str())) return value;
  return port == 0 && onpath("lp") ? "|lp" : "";
}

void reap(bool wait) {
  auto deadline = Clock::now() + std::chrono::seconds(10);
  std::vector<pid_t> left;
  for (pid_t pid : printers.ending) {
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
      if (!wait || Clock::now() > deadline) {
        left.push_back(pid);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  printers.ending = left;
}

void endjob(Port& p) {
  if (p.fd >= 0) close(p.fd);
  p.fd = -1;
  if (p.child > 0) printers.ending.push_back(p.child);
  p.child = -1;
}

// The command reads the job on its standard input; what it says goes where
// the program's own error output goes.
bool spawn(Port& p) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  signal(SIGPIPE, SIG_IGN);  // a command that quits early gives EPIPE, not death
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    dup2(fds[0], 0);
    dup2(2, 1);
    execl("/bin/sh", "sh", "-c", p.setting.c_str() + 1, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[0]);
  p.fd = fds[1];
  p.child = pid;
  return true;
}

bool ensureopen(Port& p) {
  if (p.fd >= 0) return true;
  if (p.setting.empty()) return false;
  if (piped(p)) return spawn(p);
  p.fd = open(p.setting.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  return p.fd >= 0;
}

bool valid(int port) { return port >= 0 && port < 3; }

std::uint8_t scriptstatus(const Port& p, bool printing) {
  switch (p.state) {
    case script::Printer::ready: return ready;
    case script::Printer::offline: return printing ? unset : prn_ioerror;
    case script::Printer::paperout: return prn_paperout | prn_selected | (printing ? prn_timeout : 0);
    case script::Printer::absent: return unset;
  }
  return unset;
}

long devicewrite(int port, const void* buffer, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  for (std::size_t i = 0; i < count; ++i) {
    if ((printerput(port - 1, bytes[i]) & prn_timeout) != 0) {
      if (i > 0) return static_cast<long>(i);
      errno = EIO;
      return -1;
    }
  }
  return static_cast<long>(count);
}

}  // namespace

void printerreset(bool scripted) {
  printerclose();
  printers = Printers{};
  printers.scripted = scripted;
  if (!scripted) {
    for (int i = 0; i < 3; ++i) printers.ports[static_cast<std::size_t>(i)].setting = setting(i);
  }
  dossetprinter(devicewrite);
}

void printerclose() {
  for (Port& p : printers.ports) endjob(p);
  reap(true);
}

void printeridle(Clock::time_point now) {
  for (Port& p : printers.ports) {
    if (p.child > 0 && now - p.last >= job_idle) endjob(p);
  }
  if (!printers.ending.empty()) reap(false);
}

int printerwaitms(Clock::time_point now) {
  int best = -1;
  for (const Port& p : printers.ports) {
    if (p.child <= 0) continue;
    auto due = std::chrono::duration_cast<std::chrono::milliseconds>(p.last + job_idle - now).count();
    int ms = due < 0 ? 0 : static_cast<int>(due);
    if (best < 0 || ms < best) best = ms;
  }
  return best;
}

std::uint8_t printerstatus(int port) {
  if (!valid(port)) return unset;
  Port& p = printers.ports[static_cast<std::size_t>(port)];
  if (printers.scripted) return scriptstatus(p, false);
  // A command starts with the first byte of its job, so that asking does
  // not send the spooler an empty one.
  if (piped(p)) return ready;
  return ensureopen(p) ? ready : unset;
}

std::uint8_t printerinit(int port) { return printerstatus(port); }

std::uint8_t printerput(int port, std::uint8_t c) {
  if (!valid(port)) return unset;
  Port& p = printers.ports[static_cast<std::size_t>(port)];
  kbdactivity();
  if (printers.scripted) {
    std::uint8_t status = scriptstatus(p, true);
    if (status == ready) p.printed += static_cast<char>(c);
    return status;
  }
  if (!ensureopen(p)) return unset;
  p.last = Clock::now();
  ssize_t n;
  do n = write(p.fd, &c, 1);
  while (n < 0 && errno == EINTR);
  if (n == 1) return ready;
  endjob(p);  // the next character tries afresh
  return prn_timeout | prn_selected;
}

void printerscript(int port, script::Printer state) {
  if (port >= 1 && port <= 3) printers.ports[static_cast<std::size_t>(port - 1)].state = state;
}

std::string printerscripted(int port) {
  if (port < 1 || port > 3) return "";
  return printers.ports[static_cast<std::size_t>(port - 1)].printed;
}

}  // namespace detail

void int17(Regs& r) {
  int port = r.dx;
  std::uint8_t status = 0;
  switch (r.ah()) {
    case 0x00: status = detail::printerput(port, r.al()); break;
    case 0x01: status = detail::printerinit(port); break;
    case 0x02: status = detail::printerstatus(port); break;
    default: return;
  }
  r.ax = Regs::word(status, r.al());
}

}  // namespace pc
