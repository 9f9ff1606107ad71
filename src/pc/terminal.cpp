// The terminal host: the program's controlling terminal stands in for the
// PC's screen, keyboard and mouse.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <string>

#include "pc/bda.h"
#include "pc/host.h"
#include "pc/hostif.h"
#include "pc/keyboard.h"
#include "pc/keydecode.h"
#include "pc/mouse.h"
#include "pc/printer.h"
#include "pc/render.h"
#include "pc/scriptedhost.h"
#include "pc/takeover.h"
#include "pc/video.h"

namespace pc {
namespace {

using detail::Clock;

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

void writeall(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// While the notice hides the screen, these keys end the program: the user
// may have no way to make the window larger (xterm's 80 x 24).
constexpr std::uint16_t leavingkeys[] = {0x011B, 0x1000};  // ESC, Alt-Q

bool leaving(const detail::Input& in) {
  return in.kind == detail::Input::Kind::key && std::ranges::find(leavingkeys, in.word) != std::end(leavingkeys);
}

class TerminalHost;
TerminalHost* terminal = nullptr;

class TerminalHost final : public detail::Host {
 public:
  TerminalHost(int fd, const detail::RenderOptions& options)
      : fd_(fd), renderer_(options), escdelay_(escdelay()), start_(Clock::now()) {
    measure();
  }

  ~TerminalHost() override { close(fd_); }

  bool update(const detail::Screen& screen) override {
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
    writeall(fd_, out);
    return !out.empty();
  }

  void poll(detail::Wait wait) override {
    attend();
    deliver();
    Clock::time_point now = Clock::now();
    pollfd fds[2] = {{fd_, POLLIN, 0}, {detail::terminalwakefd(), POLLIN, 0}};
    ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout(wait, now));
    if ((fds[0].revents & POLLIN) != 0) readinput();
    decode();
    if (attend()) update(detail::currentscreen());
  }

  void bell() override { writeall(fd_, "\a"); }

  // 18.2065 ticks a second, as the PC's timer; counted from the opening,
  // since the program only ever takes differences.
  std::uint32_t ticks() override {
    double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    return static_cast<std::uint32_t>(seconds * 18.2065);
  }

  int rows() const override { return rows_; }
  int cols() const override { return cols_; }
  bool scripted() const override { return false; }

  std::string farewell(const detail::Screen& screen) const { return renderer_.lines(screen); }

 private:
  bool toosmall(int needrows) const { return cols_ < detail::video_cols || rows_ < needrows; }

  // Once, a terminal too small is asked to grow (xterm, VTE and Konsole
  // take the request; neither side shrinks), and given a moment to do so.
  void askforsize(int needrows) {
    asked_ = true;
    writeall(fd_, "\x1b[8;" + std::to_string(std::max(rows_, needrows)) + ";" +
                      std::to_string(std::max(cols_, detail::video_cols)) + "t");
    pollfd wake{detail::terminalwakefd(), POLLIN, 0};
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
    detail::Attention a = detail::terminalattention();
    if (!a.resized && !a.resumed) return false;
    measure();
    renderer_.invalidate();
    noticed_ = false;
    return true;
  }

  int timeout(detail::Wait wait, Clock::time_point now) const {
    if (!detail::kbdempty()) return 0;
    int ms = 0;
    switch (wait) {
      case detail::Wait::look: case detail::Wait::pointer: return 0;
      case detail::Wait::idle: ms = idle_wait_ms; break;
      case detail::Wait::block: ms = -1; break;
    }
    if (!pending_.empty()) {
      auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastbyte_).count();
      int left = std::max(0, detail::keyquietms(pending_, escdelay_) - static_cast<int>(since));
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
    bool quiet = since >= detail::keyquietms(pending_, escdelay_);
    detail::Decoded d = detail::keydecode(pending_, quiet);
    pending_.erase(0, d.used);
    // What is typed while the notice hides the screen is not acted on, but
    // for the keys that leave.
    const int needrows = detail::videorows();
    if (!toosmall(needrows)) decoded_.insert(decoded_.end(), d.inputs.begin(), d.inputs.end());
    else if (std::ranges::any_of(d.inputs, leaving)) leavetoosmall(needrows);
    deliver();
  }

  // The terminal as it was, with one line on the normal screen saying why.
  [[noreturn]] void leavetoosmall(int needrows) {
    const std::string why = "calgen: the terminal is " + std::to_string(cols_) + " x " + std::to_string(rows_) +
                            "; the program needs at least " + std::to_string(detail::video_cols) + " x " +
                            std::to_string(needrows) + "\n";  // the settings are the user's again
    terminal = nullptr;  // nothing left for the exit to give back
    detail::printerclose();
    detail::terminalgive(why);
    std::exit(1);
  }

  // Keys wait here until the BIOS ring has room (a paste is longer than its
  // 15 words); mouse reports keep their place behind them.
  void deliver() {
    while (!decoded_.empty()) {
      const detail::Input& in = decoded_.front();
      if (in.kind == detail::Input::Kind::key && !detail::kbdpush(in.word)) return;
      if (in.kind == detail::Input::Kind::mouse) pointer(in.mouse);
      decoded_.pop_front();
    }
  }

  // The driver's pointer moves by the distance the real one moved.
  void pointer(const detail::MouseReport& m) {
    if (mousecol_ >= 0) detail::mousemotion(m.col - mousecol_, m.row - mouserow_);
    mousecol_ = m.col;
    mouserow_ = m.row;
    if (m.motion) return;
    if (m.button >= 0) detail::mousebutton(m.button, m.down);
    else for (int b = 0; b < 3; ++b) detail::mousebutton(b, false);
  }

  int fd_;
  detail::Renderer renderer_;
  int escdelay_;
  Clock::time_point start_;
  int rows_ = 25, cols_ = 80;
  bool noticed_ = false;
  bool asked_ = false;
  std::string pending_;
  std::deque<detail::Input> decoded_;
  Clock::time_point lastbyte_{};
  int mousecol_ = -1, mouserow_ = -1;
};

}  // namespace

bool hostterminal() {
  if (terminal != nullptr) return true;
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  detail::RenderOptions options = detail::renderoptions(std::getenv("TERM"), std::getenv("COLORTERM"));
  options.codeset = detail::localecodeset();
  options.glyphs = detail::glyphform(std::getenv(detail::glyphsetting), options.codeset);
  std::string leave(leavebytes);
  if (options.cursorshape) leave.insert(0, leaveshape);
  if (options.glyphs == detail::GlyphForm::linedrawing) leave.insert(0, leavelines);
  if (!detail::terminaltake(fd, enterbytes, leave)) {
    close(fd);
    return false;
  }
  auto host = std::make_unique<TerminalHost>(fd, options);
  terminal = host.get();
  int rows = host->rows();
  detail::sethost(std::move(host));
  // The adapter follows the terminal's height; the keyboard, the mouse and
  // what start-up set there stay as they are.
  detail::videoreset(rows);
  detail::printerreset(false);
  static bool registered = false;
  if (!registered) std::atexit(hostclose);
  registered = true;
  return true;
}

// What the program leaves on the screen when it ends without clearing it
// (the farewell line) stays on the normal screen.
void hostclose() {
  if (terminal == nullptr) return;
  detail::Screen screen = detail::currentscreen();
  terminal->update(screen);
  detail::printerclose();
  detail::terminalgive(terminal->farewell(screen));
  terminal = nullptr;
  detail::sethost(detail::makescriptedhost());
}

}  // namespace pc
