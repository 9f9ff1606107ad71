// The headless host's progress line, which a run without the screen gives it
// directly: shown on standard error only after the run has lasted a moment,
// the clock looked at once every 64 lines, a line shown once, taken away at
// the end.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "pc/host.h"
#include "pc/scripted.h"

namespace {

// Standard error into a pipe for the test's length.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe2(pipefd_, O_NONBLOCK), 0);
    saved_ = dup(STDERR_FILENO);
    dup2(pipefd_[1], STDERR_FILENO);
  }
  void TearDown() override {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(pipefd_[0]);
    close(pipefd_[1]);
    pc::script::install();
  }
  std::string said() {
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(pipefd_[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    return text;
  }
  // How many of `n` lines are due.
  static int due(int n) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += pc::hostprogressdue() ? 1 : 0;
    return count;
  }

 private:
  int pipefd_[2] = {-1, -1};
  int saved_ = -1;
};

TEST_F(Headless, ProgressComesAfterAMomentOnceEverySixtyFourLines) {
  EXPECT_FALSE(pc::hostisheadless()) << "the scripted host is not headless";
  EXPECT_FALSE(pc::hostprogressdue());
  pc::hostheadless(true);
  EXPECT_TRUE(pc::hostisheadless());
  EXPECT_EQ(due(128), 0) << "nothing in the run's first moment";
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  EXPECT_EQ(due(63), 0) << "the clock is looked at on every 64th line only";
  EXPECT_EQ(due(1), 1);
  pc::hostprogress("ALPHA    0001 Lee, Ann (call)");
  pc::hostprogress("ALPHA    0001 Lee, Ann (call)");
  EXPECT_EQ(said(), "\r\033[KALPHA    0001 Lee, Ann (call)") << "a line is shown once";
  EXPECT_EQ(due(64), 0) << "the last line stands a while";
  pc::hostheadlessend();
  EXPECT_EQ(said(), "\r\033[K") << "taken away at the end";
}

TEST_F(Headless, NoProgressWhenNotAsked) {
  pc::hostheadless(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  EXPECT_EQ(due(256), 0);
  pc::hostheadlessend();
  EXPECT_EQ(said(), "");
}

}  // namespace
