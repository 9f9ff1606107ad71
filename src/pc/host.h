// Which world the stand-in PC talks to. The program runs on the terminal
// host (its controlling terminal); tests run on the scripted host
// (scripted.h). Everything above pc/ sees only the PC.
#pragma once

namespace pc {

// Opens the controlling terminal (/dev/tty): raw mode, alternate screen,
// mouse reporting, restoring handlers for every way out. False when there
// is no terminal to open.
bool hostterminal();
// Gives the terminal back as it was. Safe to call more than once.
void hostclose();
// Brings the real display up to date with video memory and the cursor.
void hostupdate();
// True while the scripted host is in use.
bool hostscripted();

}  // namespace pc
