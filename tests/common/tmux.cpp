#include "tmux.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "shell.h"

namespace {

// The watchdog: a grandchild in a session of its own, so that no kill of
// the test's process group or tree reaches it. It holds nothing open but
// the pipe's reading end, reads until every writer has gone (the test
// ended, however it ended) and then ends the server.
void watch(const std::string& socket, int lifeline) {
  const pid_t first = fork();
  if (first != 0) {
    if (first > 0) waitpid(first, nullptr, 0);
    return;
  }
  setsid();
  if (fork() != 0) _exit(0);
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
  dup2(lifeline, 3);
  closefrom(4);
  for (char c;;) {
    const ssize_t n = read(3, &c, 1);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
  }
  execlp("tmux", "tmux", "-L", socket.c_str(), "kill-server", static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

TmuxServer::TmuxServer() : socket_("calgen-test-" + std::to_string(getpid())) {
  int ends[2];
  // Close-on-exec: the shells that start tmux, and so the server, never hold it.
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  watch(socket_, ends[0]);
  close(ends[0]);
  lifeline_ = ends[1];
}

TmuxServer::~TmuxServer() {
  tmux("kill-server");
  if (lifeline_ >= 0) close(lifeline_);
}

bool TmuxServer::installed() { return !shellout("command -v tmux").empty(); }

std::string TmuxServer::tmux(const std::string& args) const {
  return shellout("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

void TmuxServer::start(const std::string& command, int cols, int rows) const {
  tmux("-f /dev/null new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " \"" + command +
       "\"");
}

bool TmuxServer::running() const {
  return shellout("tmux -L " + socket_ + " has-session 2>/dev/null && echo yes") == "yes\n";
}
std::string TmuxServer::screen() const { return tmux("capture-pane -p"); }
std::string TmuxServer::cells() const { return tmux("capture-pane -p -e"); }
void TmuxServer::keys(const std::string& k) const { tmux("send-keys " + k); }
void TmuxServer::bytes(const std::string& hex) const { tmux("send-keys -H " + hex); }

void TmuxServer::resize(int cols, int rows) const {
  tmux("resize-window -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

bool TmuxServer::waitfor(const std::string& text, bool present, int tries) const {
  for (int i = 0; i < tries; ++i) {
    if ((screen().find(text) != std::string::npos) == present) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool TmuxServer::inputread(int tries) const {
  std::string tty = tmux("display -p '#{pane_tty}'");
  if (!tty.empty() && tty.back() == '\n') tty.pop_back();
  const int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  int queued = -1;
  for (int i = 0; i < tries; ++i) {
    if (ioctl(fd, FIONREAD, &queued) != 0 || queued == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  close(fd);
  return queued == 0;
}
