// The narrow interface between the stand-in PC and the world behind it.
// The terminal host and the scripted host implement it; the BIOS services
// call it and nothing else.
#pragma once

#include <cstdint>
#include <memory>

namespace pc::detail {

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

// Switches the PC on (memory, BIOS state, a mouse driver loaded) unless it
// is on already; every service entry calls it before it does anything.
void poweron();
// The host in use; a scripted host with nothing queued until one is set.
Host& host();
void sethost(std::unique_ptr<Host> next);

// The display as video memory and the video BIOS state describe it now.
Screen currentscreen();

// Video memory and BIOS state back to power-on, with the adapter that a
// terminal of this many rows stands for.
void machinereset(int terminalrows);

}  // namespace pc::detail
