#include "pc/printer.h"

#include <fcntl.h>
#include <poll.h>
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
#include "pc/printcommand.h"

namespace pc {
namespace detail {
namespace {

constexpr std::uint8_t ready = prn_selected | prn_notbusy;
constexpr std::uint8_t unset = prn_timeout | prn_ioerror;
constexpr std::uint8_t timedout = prn_timeout | prn_selected;
constexpr std::string_view rawmark = "raw:";

struct Port {
  std::string setting;  // a path, "|command", or empty; "raw:" taken off
  bool raw = false;
  int fd = -1;          // a path's descriptor, non-blocking
  PrintCommand job;     // the command of a piped job
  std::string words;    // added to the command of the next job
  std::size_t sent = 0; // bytes put since the port was set
  script::Printer state = script::Printer::ready;
  script::Printer next = script::Printer::ready;  // the state after `until` bytes
  std::size_t until = 0;                           // 0: none pending
  std::string printed;  // what the scripted port received
};

struct Ending {
  PrintCommand command;
  Clock::time_point finishby;  // stopped if still running then
};

struct Printers {
  bool scripted = false;
  std::array<Port, 3> ports;
  std::vector<Ending> ending;  // jobs ended, commands still running
  Clock::duration finishlimit = print_finish_limit;
  int stopped = 0;             // commands stopped at their finishing limit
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

void configure(Port& p, int port) {
  std::string name = "LPT" + std::to_string(port + 1);
  const char* value = std::getenv(name.c_str());
  p.setting = value != nullptr ? value : port == 0 && onpath("lp") ? "|lp" : "";
  p.raw = p.setting.compare(0, rawmark.size(), rawmark) == 0;
  if (p.raw) p.setting.erase(0, rawmark.size());
}

// The spooler is lp, by its name or its path.
bool spooler(const Port& p) {
  if (p.raw || !piped(p)) return false;
  const std::string_view command = std::string_view(p.setting).substr(1);
  const auto start = command.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  std::string_view word = command.substr(start, command.find_first_of(" \t", start) - start);
  const auto slash = word.rfind('/');
  if (slash != std::string_view::npos) word.remove_prefix(slash + 1);
  return word == "lp";
}

void reap() {
  std::vector<Ending> left;
  for (Ending& e : printers.ending) {
    int status = 0;
    if (printwait(e.command, Clock::now(), status)) {
      printforget(e.command);
    } else if (Clock::now() >= e.finishby) {
      printend(e.command, print_stop_grace);
      ++printers.stopped;
    } else {
      left.push_back(e);
    }
  }
  printers.ending = std::move(left);
}

// A command whose job ends while it runs is left to finish on its own, up
// to the finishing limit.
void letgo(Port& p) {
  printclosein(p.job);
  if (p.job.pid > 0) printers.ending.push_back({p.job, Clock::now() + printers.finishlimit});
  else printforget(p.job);
  p.job = PrintCommand{};
}

// The command and its job are given up.
void stopjob(Port& p) {
  printend(p.job, print_stop_grace);
  p.job = PrintCommand{};
}

bool spawn(Port& p) {
  std::string command = p.setting.substr(1);
  if (!p.words.empty()) command += " " + p.words;
  p.words.clear();
  return printspawn(command, p.job);
}

// One attempt: a FIFO without a reader, say, does not open yet.
bool openpath(Port& p) {
  p.fd = open(p.setting.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  return p.fd >= 0;
}

// The port's descriptor for the next byte, opened if need be; a FIFO is
// tried again until the time-out. -1 when there is none.
int output(Port& p, Clock::time_point until) {
  if (piped(p)) {
    if (p.job.in < 0 && p.job.pid > 0) letgo(p);  // it quit: the next byte starts afresh
    if (p.job.pid < 0 && !spawn(p)) return -1;
    return p.job.in;
  }
  if (p.setting.empty()) return -1;
  while (p.fd < 0 && !openpath(p)) {
    if (errno != ENXIO || Clock::now() >= until) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return p.fd;
}

// Writes one byte, waiting while the port is full, up to `until`.
bool putbyte(int fd, std::uint8_t c, Clock::time_point until) {
  for (;;) {
    const ssize_t n = write(fd, &c, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd pfd{fd, POLLOUT, 0};
    poll(&pfd, 1, static_cast<int>(left));
  }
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

std::uint8_t scriptput(Port& p, std::uint8_t c) {
  if (p.until > 0 && --p.until == 0) p.state = p.next;
  const std::uint8_t status = scriptstatus(p, true);
  if (status == ready) p.printed += static_cast<char>(c);
  return status;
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

Port* realport(int port) {
  if (!valid(port) || printers.scripted) return nullptr;
  return &printers.ports[static_cast<std::size_t>(port)];
}

std::string firstline(const std::string& text) {
  const auto start = text.find_first_not_of("\r\n");
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_first_of("\r\n", start) - start);
}

JobEnd outcome(const PrintCommand& c, int status) {
  JobEnd end;
  end.message = firstline(c.said);
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && end.message.empty())
    end.message = "the print command ended with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status) && end.message.empty())
    end.message = "the print command was ended by signal " + std::to_string(WTERMSIG(status));
  end.failed = !end.message.empty();
  return end;
}

}  // namespace

void printerreset(bool scripted) {
  printerclose();
  printers = Printers{};
  printers.scripted = scripted;
  if (!scripted) {
    for (int i = 0; i < 3; ++i) configure(printers.ports[static_cast<std::size_t>(i)], i);
  }
  dossetprinter(devicewrite);
}

void printerclose() {
  for (Port& p : printers.ports) {
    letgo(p);
    if (p.fd >= 0) close(p.fd);
    p.fd = -1;
  }
  reap();
  for (Ending& e : printers.ending) printforget(e.command);
  printers.ending.clear();
}

void printerfinishlimit(Clock::duration limit) { printers.finishlimit = limit; }

std::uint8_t printerstatus(int port) {
  if (!valid(port)) return unset;
  Port& p = printers.ports[static_cast<std::size_t>(port)];
  if (printers.scripted) return scriptstatus(p, false);
  // A command starts with the first byte of its job, so that asking does
  // not send the spooler an empty one.
  if (piped(p)) return ready;
  if (p.setting.empty()) return unset;
  return p.fd >= 0 || openpath(p) ? ready : unset;
}

std::uint8_t printerinit(int port) { return printerstatus(port); }

std::uint8_t printerput(int port, std::uint8_t c) {
  if (!valid(port)) return unset;
  Port& p = printers.ports[static_cast<std::size_t>(port)];
  kbdactivity();
  if (printers.scripted) return scriptput(p, c);
  if (p.setting.empty()) return unset;
  const Clock::time_point until = Clock::now() + printer_timeout;
  const int fd = output(p, until);
  if (fd < 0) return timedout;
  if (putbyte(fd, c, until)) {
    // Now and then what the command says is taken, so that its error
    // output never fills while it reads.
    if (piped(p) && ++p.sent % 4096 == 0) printlisten(p.job);
    return ready;
  }
  // A broken pipe: the command quit. A full one stays open for the retry.
  if (errno != EAGAIN && piped(p)) printclosein(p.job);
  return timedout;
}

void printerscript(int port, script::Printer state, std::size_t afterbytes) {
  if (port < 1 || port > 3) return;
  Port& p = printers.ports[static_cast<std::size_t>(port - 1)];
  p.next = state;
  p.until = afterbytes > 0 ? afterbytes + 1 : 0;  // counted down before each byte
  if (afterbytes == 0) p.state = state;
}

std::string printerscripted(int port) {
  if (port < 1 || port > 3) return "";
  return printers.ports[static_cast<std::size_t>(port - 1)].printed;
}

}  // namespace detail

PortKind printerkind(int port) {
  using namespace detail;
  if (!valid(port)) return PortKind::none;
  const Port& p = printers.ports[static_cast<std::size_t>(port)];
  if (p.setting.empty()) return PortKind::none;
  if (!piped(p)) return PortKind::path;
  return spooler(p) ? PortKind::spooler : PortKind::command;
}

std::string printercommand(int port) {
  using namespace detail;
  if (!valid(port)) return "";
  const Port& p = printers.ports[static_cast<std::size_t>(port)];
  return piped(p) ? p.setting.substr(1) : "";
}

void printerjobwords(int port, const std::string& words) {
  if (detail::Port* p = detail::realport(port)) p->words = words;
}

JobEnd printerjobend(int port, bool abandon) {
  using namespace detail;
  Port* p = realport(port);
  if (p == nullptr || p->job.pid < 0) return {};
  if (abandon) return stopjob(*p), JobEnd{};
  if (!printdrain(p->job, printer_timeout)) {
    stopjob(*p);
    return JobEnd{true, false,
                  "the print command took none of the job for " + std::to_string(printer_timeout.count()) +
                      " seconds and was stopped"};
  }
  const bool abandoned = printabandoned(p->job);
  printclosein(p->job);
  int status = 0;
  if (!printwait(p->job, Clock::now() + printer_timeout, status)) {
    letgo(*p);
    return JobEnd{false, true, ""};
  }
  JobEnd end = outcome(p->job, status);
  if (abandoned && !end.failed)
    end = JobEnd{true, false, "the print command of LPT" + std::to_string(port + 1) + " quit before it took the whole job"};
  printforget(p->job);
  p->job = PrintCommand{};
  return end;
}

bool printerjobfailed(int port, std::string& message) {
  using namespace detail;
  Port* p = realport(port);
  if (p == nullptr || p->job.pid < 0 || p->job.in >= 0) return false;
  int status = 0;
  // Its input closed as it quit: it is about to be gone.
  if (!printwait(p->job, Clock::now() + std::chrono::seconds(1), status)) return false;
  const JobEnd end = outcome(p->job, status);
  printforget(p->job);
  p->job = PrintCommand{};
  message = end.message;
  return end.failed;
}

int printerbusy() {
  detail::reap();
  return static_cast<int>(detail::printers.ending.size());
}

int printerstopped() { return detail::printers.stopped; }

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
