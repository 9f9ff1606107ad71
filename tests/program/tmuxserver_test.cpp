// The tests' tmux server ends with its test however the test ends: at the
// end of the object, and when the test process is killed outright, as a
// time-out kills it, before the object could end it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/shell.h"
#include "common/tmux.h"

namespace {

bool serverstands(const std::string& socket) {
  return !shellout("tmux -L " + socket + " list-sessions 2>/dev/null").empty();
}

// Waits up to 5 s for the server to go.
bool servergoes(const std::string& socket) {
  for (int i = 0; i < 100; ++i) {
    if (!serverstands(socket)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A test in a child process: a session in a server of its own, whose
// socket it writes to `told` once the session stands; then it waits to be
// killed.
[[noreturn]] void testtobekilled(int told) {
  TmuxServer tmux;
  tmux.start("sleep 600", 80, 25);
  const std::string socket = tmux.running() ? tmux.socket() : "";
  if (write(told, socket.data(), socket.size()) < 0) _exit(1);
  close(told);
  for (;;) pause();
}

}  // namespace

TEST(TmuxServerLifetime, EndsWithTheObject) {
  if (!TmuxServer::installed()) GTEST_SKIP() << "tmux is not installed";
  std::string socket;
  {
    TmuxServer tmux;
    tmux.start("sleep 600", 80, 25);
    ASSERT_TRUE(tmux.running());
    socket = tmux.socket();
  }
  EXPECT_TRUE(servergoes(socket));
}

TEST(TmuxServerLifetime, EndsWhenTheTestProcessIsKilled) {
  if (!TmuxServer::installed()) GTEST_SKIP() << "tmux is not installed";
  int ends[2];
  // Close-on-exec, so that the child's tmux server does not hold it open.
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    close(ends[0]);
    testtobekilled(ends[1]);
  }
  close(ends[1]);
  std::string socket;
  char buf[256];
  for (ssize_t n; (n = read(ends[0], buf, sizeof buf)) > 0;) socket.append(buf, static_cast<std::size_t>(n));
  close(ends[0]);
  ASSERT_FALSE(socket.empty()) << "the child's session did not start";
  EXPECT_TRUE(serverstands(socket));
  kill(test, SIGKILL);
  waitpid(test, nullptr, 0);
  const bool gone = servergoes(socket);
  EXPECT_TRUE(gone) << "the server of a killed test still runs";
  if (!gone) shellout("tmux -L " + socket + " kill-server");
}
