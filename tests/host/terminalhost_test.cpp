// The terminal host on a pseudo-terminal: what a terminal sends arrives as
// key words and pointer motion, and what the host sends takes the terminal
// over and gives it back.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pc/bioscall.h"
#include "pc/host.h"
#include "pc/memory.h"
#include "pc/scripted.h"

namespace {

struct Typed {
  std::string bytes;
  int pausems = 0;  // before the bytes
  int rows = 0, cols = 0;  // the terminal resized to this first, when set
  const char* after = nullptr;  // and only once the host has sent this
};

struct Session {
  std::vector<std::uint16_t> results;
  std::string output;  // all the host sent to the terminal
};

constexpr int exitedwell = 0;

// Runs `body` in a child whose controlling terminal is a new pseudo-terminal,
// types at it, and collects the words the body reports and the output.
Session onterminal(const std::function<std::vector<std::uint16_t>()>& body, const std::vector<Typed>& typing,
               const char* escdelay = nullptr, int exitcode = exitedwell) {
  int results[2];
  EXPECT_EQ(pipe(results), 0);
  int master = -1;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  pid_t child = forkpty(&master, nullptr, nullptr, &ws);
  if (child == 0) {
    alarm(20);  // never hang
    close(results[0]);
    if (escdelay != nullptr) setenv("ESCDELAY", escdelay, 1);
    // A PC just powered on, with its mouse driver, whatever earlier tests
    // of this process left.
    pc::script::install();
    pc::script::mousepresent(true);
    if (!pc::hostterminal()) _exit(3);
    std::vector<std::uint16_t> words = body();
    pc::hostclose();
    (void)!write(results[1], words.data(), words.size() * sizeof words[0]);
    _exit(0);
  }
  close(results[1]);
  Session run;
  auto drain = [&](int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buffer[4096];
    do {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 5) > 0) {
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return false;
        run.output.append(buffer, static_cast<std::size_t>(n));
      }
    } while (std::chrono::steady_clock::now() < end);
    return true;
  };
  // Typing starts once the host has taken the terminal (raw mode, then the
  // alternate screen).
  for (int i = 0; run.output.find("\x1b[?1049h") == std::string::npos && i < 500; ++i) drain(10);
  for (const Typed& t : typing) {
    drain(t.pausems);
    for (int i = 0; t.after != nullptr && run.output.find(t.after) == std::string::npos && i < 500; ++i) drain(10);
    if (t.rows > 0) {
      winsize size{};
      size.ws_row = static_cast<unsigned short>(t.rows);
      size.ws_col = static_cast<unsigned short>(t.cols);
      ioctl(master, TIOCSWINSZ, &size);
    }
    (void)!write(master, t.bytes.data(), t.bytes.size());
  }
  for (int i = 0; i < 400 && drain(25);) ++i;
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exitcode) << "child status " << status;
  std::uint16_t word;
  while (read(results[0], &word, sizeof word) == sizeof word) run.results.push_back(word);
  close(results[0]);
  close(master);
  return run;
}

std::uint16_t readkey() { return bioscall(pc::int16, 0x0000).ax; }

std::vector<std::uint16_t> readkeys(std::size_t n) {
  std::vector<std::uint16_t> words;
  while (words.size() < n) words.push_back(readkey());
  return words;
}

TEST(TerminalHost, SequencesSplitAcrossWritesArriveWhole) {
  Session run = onterminal([] { return readkeys(3); },
                       {{"\x1b["}, {"1;5", 5}, {"A", 5}, {"\x1bO", 5}, {"P", 5}, {"q"}});
  EXPECT_EQ(run.results, (std::vector<std::uint16_t>{0x8D00, 0x3B00, 0x1071}));
}

TEST(TerminalHost, LoneEscIsTheEscKeyAfterTheQuietTime) {
  // ESC, a pause longer than the ESC delay, then x: two keys.
  Session run = onterminal([] { return readkeys(2); }, {{"\x1b"}, {"x", 150}});
  EXPECT_EQ(run.results, (std::vector<std::uint16_t>{0x011B, 0x2D78}));
  // With a long ESCDELAY the same typing is Alt-X.
  run = onterminal([] { return readkeys(1); }, {{"\x1b"}, {"x", 150}}, "1000");
  EXPECT_EQ(run.results, (std::vector<std::uint16_t>{0x2D00}));
}

TEST(TerminalHost, RealPointerMotionMovesTheDriversPointer) {
  Session run = onterminal(
      [] {
        bioscall(pc::int33, 0x00);
        bioscall(pc::int33, 0x04, 0, 320, 96);
        for (std::uint16_t i = 0; i < 5; ++i) pc::pokew(0xB800, static_cast<std::uint16_t>(i * 2), 0x0700 | "READY"[i]);
        pc::hostupdate();
        readkey();  // the motion came before this key
        pc::Regs at = bioscall(pc::int33, 0x03);
        std::uint16_t releases = bioscall(pc::int33, 0x06, 0).bx;
        return std::vector<std::uint16_t>{at.cx, at.dx, releases};
      },
      {{"\x1b[<35;10;10M", 0, 0, 0, "READY"}, {"\x1b[<35;13;8M", 20}, {"\x1b[<0;13;8M\x1b[<0;13;8m", 20}, {"k", 20}});
  EXPECT_EQ(run.results, (std::vector<std::uint16_t>{320 + 3 * 8, 96 - 2 * 8, 1}));
}

TEST(TerminalHost, TooSmallShowsANoticeAndKeepsTheScreen) {
  Session run = onterminal(
      [] {
        for (std::uint16_t i = 0; i < 4; ++i) pc::pokew(0xB800, static_cast<std::uint16_t>(i * 2), 0x0700 | "kept"[i]);
        // The program polls, as its key wait does.
        while (bioscall(pc::int16, 0x0100).zf) {
        }
        return readkeys(1);
      },
      // x is typed while the notice hides the screen: it is not acted on
      {{"", 0, 20, 70, "kept"}, {"x", 0, 0, 0, "itself (it is"}, {"", 200, 25, 80}, {"q", 200}});
  std::size_t notice = run.output.find(
      "Please resize the window to at least 80 x 25; the program goes on by\r\nitself (it is 70 x 20).");
  ASSERT_NE(notice, std::string::npos) << testing::PrintToString(run.output);
  EXPECT_LT(run.output.find("kept"), notice);
  EXPECT_NE(run.output.find("kept", notice), std::string::npos);  // repainted once it fits
  EXPECT_EQ(run.results, std::vector<std::uint16_t>{0x1071});
  // The terminal was asked once to grow; it did not.
  std::size_t asked = run.output.find("\x1b[8;25;80t");
  EXPECT_LT(asked, notice);
  EXPECT_EQ(run.output.find("\x1b[8;25;80t", asked + 1), std::string::npos);
}

// A terminal that cannot grow (xterm's 80 x 24) is no trap: ESC or Alt-Q
// at the notice gives the terminal back with a line that says why, exit 1.
TEST(TerminalHost, TooSmallEscOrAltQLeaves) {
  for (const char* key : {"\x1b", "\x1bq"}) {
    Session run = onterminal(
        [] {
          while (bioscall(pc::int16, 0x0100).zf) {
          }
          return readkeys(1);  // never reached: the key leaves
        },
        {{"", 0, 24, 80, nullptr}, {key, 0, 0, 0, "ESC or Alt-Q ends the program."}}, nullptr, 1);
    const std::size_t left = run.output.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos) << testing::PrintToString(run.output);
    EXPECT_EQ(run.output.substr(left + 8), "calgen: the terminal is 80 x 24; the program needs at least 80 x 25\r\n");
    EXPECT_TRUE(run.results.empty());
  }
}

// A terminal that grows when asked: the program goes on.
TEST(TerminalHost, TooSmallIsAskedToGrowAndGoesOn) {
  Session run = onterminal(
      [] {
        for (std::uint16_t i = 0; i < 4; ++i) pc::pokew(0xB800, static_cast<std::uint16_t>(i * 2), 0x0700 | "kept"[i]);
        while (bioscall(pc::int16, 0x0100).zf) {
        }
        return readkeys(1);
      },
      {{"", 0, 24, 80, "kept"}, {"", 0, 25, 80, "\x1b[8;25;80t"}, {"q", 100}});
  std::size_t asked = run.output.find("\x1b[8;25;80t");
  ASSERT_NE(asked, std::string::npos) << testing::PrintToString(run.output);
  EXPECT_NE(run.output.find("kept", asked), std::string::npos);
  EXPECT_EQ(run.results, std::vector<std::uint16_t>{0x1071});
}

// A paste longer than the BIOS ring's 15 words arrives whole, in order,
// while the program was busy and read nothing.
TEST(TerminalHost, PastedTextBeyondTheBiosRingIsKept) {
  const std::string pasted = "subdir/december-2026-report.txt";
  Session run = onterminal(
      [] {
        usleep(300 * 1000);
        std::vector<std::uint16_t> words;
        while (words.empty() || words.back() != 0x1C0D) words.push_back(readkey());
        return words;
      },
      {{pasted}, {"\r", 100}});
  std::string typed;
  for (std::uint16_t w : run.results) typed += static_cast<char>(w & 0xFF);
  EXPECT_EQ(typed, pasted + "\r");
}

TEST(TerminalHost, TakesTheTerminalAndGivesItBack) {
  Session run = onterminal(
      [] {
        pc::pokew(0xB800, 0, 0x1EC9);  // a frame corner, yellow on blue
        pc::hostupdate();
        return readkeys(1);
      },
      {{"q", 50}});
  const std::string& out = run.output;
  auto at = [&](const char* s) { return out.find(s); };
  ASSERT_NE(at("\x1b[?1049h"), std::string::npos);  // alternate screen
  EXPECT_NE(at("\x1b[?1006h"), std::string::npos);  // SGR mouse
  // Alt as ESC prefix, the user's own setting saved first and put back after
  ASSERT_NE(at("\x1b[?1036s"), std::string::npos);
  EXPECT_GT(at("\x1b[?1036h"), at("\x1b[?1036s"));
  EXPECT_GT(at("\x1b[?1036r"), at("\x1b[?1036h"));
  EXPECT_EQ(at("\x1b[?1036l"), std::string::npos);
  EXPECT_NE(at("\x1b[0;93;44m╔"), std::string::npos);
  ASSERT_NE(at("\x1b[?1049l"), std::string::npos);
  EXPECT_GT(at("\x1b[?1049l"), at("╔"));
  EXPECT_GT(out.rfind("\x1b[?25h"), at("\x1b[?1049h"));  // cursor shown again
}


// Every signal that ends the program gives the terminal back first: the
// normal screen, the cursor, the settings it had; then the program dies of
// that signal as it would have.
TEST(TerminalHost, EveryFatalSignalGivesTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS,
                  SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR, SIGRTMIN, SIGRTMAX}) {
    int master = -1;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_t child = forkpty(&master, nullptr, nullptr, &ws);
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(20);
      rlimit nocore{0, 0};
      setrlimit(RLIMIT_CORE, &nocore);
      pc::script::install();
      if (!pc::hostterminal()) _exit(3);
      pc::pokew(0xB800, 0, 0x07AA);
      pc::hostupdate();
      raise(sig);
      _exit(4);
    }
    std::string out;
    char buffer[4096];
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) break;
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig) << " status " << status;
    std::size_t entered = out.find("\x1b[?1049h"), left = out.rfind("\x1b[?1049l");
    ASSERT_NE(entered, std::string::npos) << strsignal(sig);
    EXPECT_NE(left, std::string::npos) << strsignal(sig);
    EXPECT_GT(left, out.find("\xc2\xac")) << strsignal(sig);  // after the screen was up
    EXPECT_NE(out.find("\x1b[?25h", entered), std::string::npos) << strsignal(sig);
    EXPECT_NE(out.find("\x1b[?1000l", entered), std::string::npos) << strsignal(sig);
    termios after{};
    ASSERT_EQ(tcgetattr(master, &after), 0);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG)) << strsignal(sig);
    EXPECT_NE(after.c_cc[VINTR], _POSIX_VDISABLE) << strsignal(sig);
    close(master);
  }
}

// A write into a pipe whose reader is gone, or past the file size limit,
// fails (EPIPE, a short write, EFBIG) and the program goes on to its own
// error path instead of dying with the terminal raw.
TEST(TerminalHost, BrokenPipeAndFileSizeLimitFailTheWriteInstead) {
  Session run = onterminal(
      [] {
        std::vector<std::uint16_t> results;
        int fds[2];
        if (pipe(fds) != 0) return results;
        close(fds[0]);
        ssize_t n = write(fds[1], "x", 1);
        results.push_back(n == -1 && errno == EPIPE);
        close(fds[1]);
        FILE* file = std::tmpfile();
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        std::string block(2048, 'x');
        results.push_back(static_cast<std::uint16_t>(write(fileno(file), block.data(), block.size())));
        n = write(fileno(file), block.data(), block.size());
        results.push_back(n == -1 && errno == EFBIG);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::fclose(file);
        return results;
      },
      {});
  EXPECT_EQ(run.results, (std::vector<std::uint16_t>{1, 1024, 1}));
}

}  // namespace
