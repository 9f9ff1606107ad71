// The terminal host: the program's controlling terminal stands in for the
// PC's screen, keyboard and mouse.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>

#include "base/writeall.h"
#include "host/glyphs.h"
#include "host/hostif.h"
#include "host/keydecode.h"
#include "host/render.h"
#include "host/takeover.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// Alternate screen, no autowrap, Alt as an ESC prefix, SGR mouse reports
// with motion; and their undoing, with the cursor shown in its own shape.
// xterm's Alt setting is the user's own choice, so it is saved first and
// put back as it was rather than switched off.
constexpr std::string_view enterbytes =
    "\x1b[?1049h\x1b[?7l\x1b[?1036s\x1b[?1036h\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view leavebytes =
    "\x1b[0m\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?1036r\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr std::string_view leaveshape = "\x1b[0 q";
constexpr std::string_view leavelines = "\x1b(B";

// A status call that keeps finding nothing waits up to this long, so that
// a program polling for a key does not spin; input ends the wait at once.
constexpr int idle_wait_ms = 20;
constexpr int default_escdelay_ms = 25;
// How long a terminal asked to grow is given to answer with a resize.
constexpr int resize_wait_ms = 200;

int escdelay() {
  const char* value = std::getenv("ESCDELAY");
  if (value == nullptr || *value == 0) return default_escdelay_ms;
  char* end = nullptr;
  long ms = std::strtol(value, &end, 10);
  return *end == 0 && ms >= 0 && ms <= 10000 ? static_cast<int>(ms) : default_escdelay_ms;
}

// While the notice hides the screen, these keys end the program: the user
// may have no way to make the window larger (xterm's 80 x 24).
constexpr std::uint16_t leavingkeys[] = {0x011B, 0x1000};  // ESC, Alt-Q

bool leaving(const Input& in) {
  return in.kind == Input::Kind::key && std::ranges::find(leavingkeys, in.word) != std::end(leavingkeys);
}

class TerminalHost final : public Terminal {
 public:
  TerminalHost(Machine& machine, int fd, const RenderOptions& options)
      : machine_(machine), fd_(fd), renderer_(options), escdelay_(escdelay()), start_(Clock::now()) {
    measure();
  }

  ~TerminalHost() override { close(fd_); }

  bool update(const Screen& screen) override {
    attend();
    if (toosmall(screen.rows) && !asked_) askforsize(screen.rows);
    std::string out;
    if (toosmall(screen.rows)) {
      if (!noticed_) out = renderer_.notice(rows_, cols_, screen.rows);
      noticed_ = true;
    } else {
      noticed_ = false;
      out = renderer_.update(screen);
    }
    base::writeall(fd_, out);
    return !out.empty();
  }

  void poll(Wait wait) override {
    attend();
    deliver();
    Clock::time_point now = Clock::now();
    pollfd fds[2] = {{fd_, POLLIN, 0}, {terminalwakefd(), POLLIN, 0}};
    ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout(wait, now));
    if ((fds[0].revents & POLLIN) != 0) readinput();
    decode();
    if (attend()) update(machine_.display());
  }

  void bell() override { base::writeall(fd_, "\a"); }

  // 18.2065 ticks a second, as the PC's timer; counted from the opening,
  // since the program only ever takes differences.
  std::uint32_t ticks() override {
    double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    return static_cast<std::uint32_t>(seconds * 18.2065);
  }

  int rows() const override { return rows_; }
  int cols() const override { return cols_; }
  bool scripted() const override { return false; }

  void giveback(const Screen& screen) override { terminalgive(renderer_.lines(screen)); }

 private:
  bool toosmall(int needrows) const { return cols_ < screen_cols || rows_ < needrows; }

  // Once, a terminal too small is asked to grow (xterm, VTE and Konsole
  // take the request; neither side shrinks), and given a moment to do so.
  void askforsize(int needrows) {
    asked_ = true;
    base::writeall(fd_, "\x1b[8;" + std::to_string(std::max(rows_, needrows)) + ";" +
                            std::to_string(std::max(cols_, screen_cols)) + "t");
    pollfd wake{terminalwakefd(), POLLIN, 0};
    if (wake.fd >= 0) ::poll(&wake, 1, resize_wait_ms);
    attend();
  }

  void measure() {
    winsize ws{};
    if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      rows_ = ws.ws_row;
      cols_ = ws.ws_col;
    }
  }

  // After a resize or a resume the terminal's contents are unknown.
  bool attend() {
    Attention a = terminalattention();
    if (!a.resized && !a.resumed) return false;
    measure();
    renderer_.invalidate();
    noticed_ = false;
    return true;
  }

  int timeout(Wait wait, Clock::time_point now) const {
    if (!machine_.keyringempty()) return 0;
    int ms = 0;
    switch (wait) {
      case Wait::look: case Wait::pointer: return 0;
      case Wait::idle: ms = idle_wait_ms; break;
      case Wait::block: ms = -1; break;
    }
    if (!pending_.empty()) {
      auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastbyte_).count();
      int left = std::max(0, keyquietms(pending_, escdelay_) - static_cast<int>(since));
      ms = ms < 0 ? left : std::min(ms, left);
    }
    return ms;
  }

  void readinput() {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
      pending_.append(buffer, static_cast<std::size_t>(n));
      lastbyte_ = Clock::now();
      if (static_cast<std::size_t>(n) < sizeof buffer) break;
    }
  }

  void decode() {
    if (pending_.empty()) return;
    auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastbyte_).count();
    bool quiet = since >= keyquietms(pending_, escdelay_);
    Decoded d = keydecode(pending_, quiet);
    pending_.erase(0, d.used);
    // What is typed while the notice hides the screen is not acted on, but
    // for the keys that leave.
    const int needrows = machine_.display().rows;
    if (!toosmall(needrows)) decoded_.insert(decoded_.end(), d.inputs.begin(), d.inputs.end());
    else if (std::ranges::any_of(d.inputs, leaving)) leavetoosmall(needrows);
    deliver();
  }

  // The terminal as it was, with one line on the normal screen saying why.
  void leavetoosmall(int needrows) {
    machine_.leave("calgen: the terminal is " + std::to_string(cols_) + " x " + std::to_string(rows_) +
                   "; the program needs at least " + std::to_string(screen_cols) + " x " + std::to_string(needrows) +
                   "\n");
  }

  // Keys wait here until the BIOS ring has room (a paste is longer than its
  // 15 words); mouse reports keep their place behind them.
  void deliver() {
    while (!decoded_.empty()) {
      const Input& in = decoded_.front();
      if (in.kind == Input::Kind::key && !machine_.keypress(in.word)) return;
      if (in.kind == Input::Kind::mouse) pointer(in.mouse);
      decoded_.pop_front();
    }
  }

  // The driver's pointer moves by the distance the real one moved.
  void pointer(const MouseReport& m) {
    if (mousecol_ >= 0) machine_.pointermove(m.col - mousecol_, m.row - mouserow_);
    mousecol_ = m.col;
    mouserow_ = m.row;
    if (m.motion) return;
    if (m.button >= 0) machine_.pointerbutton(m.button, m.down);
    else for (int b = 0; b < 3; ++b) machine_.pointerbutton(b, false);
  }

  Machine& machine_;
  int fd_;
  Renderer renderer_;
  int escdelay_;
  Clock::time_point start_;
  int rows_ = 25, cols_ = 80;
  bool noticed_ = false;
  bool asked_ = false;
  std::string pending_;
  std::deque<Input> decoded_;
  Clock::time_point lastbyte_{};
  int mousecol_ = -1, mouserow_ = -1;
};

}  // namespace

std::unique_ptr<Terminal> openterminal(Machine& machine) {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  RenderOptions options = renderoptions(std::getenv("TERM"), std::getenv("COLORTERM"));
  options.codeset = localecodeset();
  options.glyphs = glyphform(std::getenv(glyphsetting), options.codeset);
  std::string leave(leavebytes);
  if (options.cursorshape) leave.insert(0, leaveshape);
  if (options.glyphs == GlyphForm::linedrawing) leave.insert(0, leavelines);
  if (!terminaltake(fd, enterbytes, leave)) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<TerminalHost>(machine, fd, options);
}

}  // namespace host
