// The headless host: a PC with no one at it, for runs from scripts and
// cron. There is no display, so the only thing shown is the message line,
// on standard error, and only when that is a terminal and the run has
// lasted more than a moment.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "host/cp437.h"
#include "host/hostif.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t esc_word = 0x011B;
constexpr auto quiet_start = std::chrono::milliseconds(300);
constexpr auto progress_step = std::chrono::milliseconds(100);

class HeadlessHost final : public Headless {
 public:
  HeadlessHost(Machine& machine, bool progress) : machine_(machine), progress_(progress), start_(Clock::now()) {}

  bool update(const Screen& screen) override {
    if (!progress_) return false;
    const Clock::time_point now = Clock::now();
    if (now - start_ < quiet_start || now - shown_ < progress_step) return false;
    shown_ = now;
    std::string line = messageline(screen);
    if (line == last_) return false;
    last_ = line;
    line.insert(0, "\r\033[K");
    return write(STDERR_FILENO, line.data(), line.size()) > 0;
  }

  // A key wait that blocks has no one to answer it: it is left as with
  // ESC, and counted, so that the run can say the report needed the
  // operator. Polls find no key.
  void poll(Wait wait) override {
    if (wait != Wait::block || !machine_.keyringempty()) return;
    ++unanswered_;
    machine_.keypress(esc_word);
  }

  void bell() override {}

  std::uint32_t ticks() override {
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    return static_cast<std::uint32_t>(seconds * 18.2065);
  }

  int rows() const override { return 25; }
  int cols() const override { return 80; }
  bool scripted() const override { return false; }

  int unanswered() const override { return unanswered_; }

  // The progress line, if one was shown, is taken away again.
  void finish() override {
    if (!last_.empty()) (void)!write(STDERR_FILENO, "\r\033[K", 4);
    last_.clear();
  }

 private:
  // The second-to-last row of the screen, without its trailing blanks.
  static std::string messageline(const Screen& screen) {
    std::string text;
    const std::uint8_t* row = screen.cells + (screen.rows - 2) * screen_cols * 2;
    int end = screen_cols;
    while (end > 0 && (row[(end - 1) * 2] == ' ' || row[(end - 1) * 2] == 0)) --end;
    for (int c = 0; c < end; ++c) cp437utf8(row[c * 2], text);
    return text;
  }

  Machine& machine_;
  bool progress_;
  Clock::time_point start_;
  Clock::time_point shown_{};
  std::string last_;
  int unanswered_ = 0;
};

}  // namespace

std::unique_ptr<Headless> makeheadless(Machine& machine, bool progress) {
  return std::make_unique<HeadlessHost>(machine, progress);
}

}  // namespace host
