// The narrow interface between the stand-in PC and the world behind it.
// The PC calls a host for its display, input, speaker and clock; a host
// hands what arrives back through the PC's Machine side and knows nothing
// else of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace host {

// Every row of the display is this many cells wide.
inline constexpr int screen_cols = 80;

// What the display is to show: rows 0..rows-1 of video memory (80 cells of
// character + attribute each) and the hardware cursor.
struct Screen {
  const std::uint8_t* cells = nullptr;
  int rows = 25;
  int cursorrow = 0;  // 0-based
  int cursorcol = 0;
  bool cursorvisible = false;
  bool cursorblock = false;
};

// How long the keyboard may wait for input inside a service call.
enum class Wait {
  look,   // take what has arrived, never wait
  idle,   // the program polls over and over: a short wait is allowed
  block,  // the program waits for a key: wait until input arrives
  pointer,  // the program placed the mouse pointer (a key wait begins)
};

// The PC as its host sees it: where keys and the pointer go, and what the
// display shows now.
class Machine {
 public:
  virtual ~Machine() = default;
  // A BIOS key word into the keyboard ring; false when the ring is full.
  virtual bool keypress(std::uint16_t word) = 0;
  virtual bool keyringempty() const = 0;
  // The real pointer moved by this many cells; a button (0 left, 1 right,
  // 2 middle) pressed or released.
  virtual void pointermove(int dcols, int drows) = 0;
  virtual void pointerbutton(int button, bool down) = 0;
  virtual Screen display() const = 0;
  // The user leaves a terminal the program cannot use: the PC's ports
  // closed, the terminal given back with `why` on the normal screen, and
  // the program ended with status 1.
  [[noreturn]] virtual void leave(const std::string& why) = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  // Brings the display up to date; true when anything had to be sent.
  virtual bool update(const Screen& screen) = 0;
  // Hands input that arrived (keys, mouse) to the keyboard and the mouse.
  virtual void poll(Wait wait) = 0;
  // One burst of the speaker.
  virtual void bell() = 0;
  // The timer tick count (18.2065 ticks per second).
  virtual std::uint32_t ticks() = 0;
  // Terminal size in cells.
  virtual int rows() const = 0;
  virtual int cols() const = 0;
  virtual bool scripted() const = 0;
};

// The program's controlling terminal (/dev/tty) as the PC's screen,
// keyboard and mouse.
class Terminal : public Host {
 public:
  // Gives the terminal back as it was; the text of `screen` (the farewell
  // line) is written to the normal screen after the alternate screen is left.
  virtual void giveback(const Screen& screen) = 0;
};
// Raw mode, alternate screen, mouse reporting, restoring handlers for every
// way out; null when there is no terminal to open.
std::unique_ptr<Terminal> openterminal(Machine& machine);

// A PC with no one at it: no display, polls find no key, and a key wait
// that blocks is answered with ESC. With `progress`, the message line is
// repeated on standard error once the run has lasted a moment.
class Headless : public Host {
 public:
  // Key waits answered with ESC so far.
  virtual int unanswered() const = 0;
  // Takes the progress line away again.
  virtual void finish() = 0;
  // A run without the screen says how it goes without drawing: whether its
  // next progress line is to be shown (the clock is looked at once every so
  // many lines), and the line.
  virtual bool progressdue() = 0;
  virtual void progress(const std::string& line) = 0;
};
std::unique_ptr<Headless> makeheadless(Machine& machine, bool progress);

// The tests' host (scriptedhost.h): input, clock and size come from the test.
std::unique_ptr<Host> makescripted(Machine& machine);

}  // namespace host
