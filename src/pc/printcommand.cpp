#include "pc/printcommand.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace pc::detail {
namespace {

constexpr std::size_t said_limit = 4096;  // enough for its first line

void nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

void closefd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

[[noreturn]] void child(const std::string& command, int in, int err) {
  setpgid(0, 0);
  dup2(in, 0);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null >= 0 ? null : err, 1);
  dup2(err, 2);
  execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

bool printspawn(const std::string& command, PrintCommand& c) {
  int in[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  signal(SIGPIPE, SIG_IGN);  // a command that quits early gives EPIPE, not death
  const pid_t pid = fork();
  if (pid == 0) child(command, in[0], err[1]);
  if (pid > 0) setpgid(pid, pid);  // either side may come first
  close(in[0]);
  close(err[1]);
  if (pid < 0) {
    close(in[1]);
    close(err[0]);
    return false;
  }
  nonblocking(in[1]);
  nonblocking(err[0]);
  c = PrintCommand{pid, in[1], err[0], {}};
  return true;
}

void printlisten(PrintCommand& c) {
  char buffer[512];
  ssize_t n;
  while (c.err >= 0 && (n = read(c.err, buffer, sizeof buffer)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) closefd(c.err);
      return;
    }
    // Tested before appending, so up to 4095 + 512 = 4607 bytes are kept; the rest is read and
    // dropped to keep the pipe from filling.
    if (c.said.size() < said_limit) c.said.append(buffer, static_cast<std::size_t>(n));
  }
  closefd(c.err);  // the command closed it
}

void printclosein(PrintCommand& c) { closefd(c.in); }

bool printwait(PrintCommand& c, std::chrono::steady_clock::time_point until, int& status) {
  for (;;) {
    printlisten(c);
    const pid_t done = waitpid(c.pid, &status, WNOHANG);
    if (done == c.pid || (done < 0 && errno == ECHILD)) {
      // ECHILD leaves no status to collect, so it counts as exit 0.
      if (done < 0) status = 0;
      // Catches what was written between the last read and the exit.
      printlisten(c);
      c.pid = -1;
      return true;
    }
    // Checked after waitpid, so a deadline already past still polls once.
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void printforget(PrintCommand& c) {
  closefd(c.in);
  closefd(c.err);
  c.pid = -1;
  c.said.clear();
}

namespace {

// Nothing reads the job's pipe any more: the command has quit.
bool readergone(const PrintCommand& c) {
  pollfd p{c.in, POLLOUT, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLERR) != 0;
}

// Bytes of the job waiting in the pipe.
int inpipe(const PrintCommand& c) {
  int bytes = 0;
  return ioctl(c.in, FIONREAD, &bytes) == 0 ? bytes : 0;
}

// Bytes of the job the command has not read yet; 0 when nothing reads the
// pipe any more.
int unread(const PrintCommand& c) {
  if (c.in < 0 || readergone(c)) return 0;
  return inpipe(c);
}

}  // namespace

bool printdrain(PrintCommand& c, std::chrono::steady_clock::duration patience) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point until = Clock::now() + patience;
  for (int left = unread(c); left > 0;) {
    printlisten(c);  // so that its error output never fills meanwhile
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int now = unread(c);
    if (now < left) until = Clock::now() + patience;
    left = now;
  }
  return true;
}

bool printabandoned(const PrintCommand& c) { return c.in >= 0 && readergone(c) && inpipe(c) > 0; }

void printend(PrintCommand& c, std::chrono::steady_clock::duration grace) {
  using Clock = std::chrono::steady_clock;
  closefd(c.in);
  if (c.pid > 0) {
    const pid_t group = c.pid;
    const Clock::time_point until = Clock::now() + grace;
    int status = 0;
    kill(-group, SIGTERM);
    printwait(c, until, status);  // the shell that leads the group
    while (kill(-group, 0) == 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(-group, SIGKILL);  // what is left of it
    if (c.pid > 0) printwait(c, Clock::now() + grace, status);
  }
  printforget(c);
}

}  // namespace pc::detail
