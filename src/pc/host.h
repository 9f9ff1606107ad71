// Which world the stand-in PC talks to. The program runs on the terminal
// host (its controlling terminal); tests run on the scripted host
// (scripted.h). Everything above pc/ sees only the PC.
#pragma once

#include <string>

namespace pc {

// Opens the controlling terminal (/dev/tty): raw mode, alternate screen,
// mouse reporting, restoring handlers for every way out. False when there
// is no terminal to open. The video adapter then follows the terminal's
// height (>= 50 rows VGA, >= 43 EGA, else a colour adapter of 25 rows);
// the mouse driver and the keyboard keep what was set before (until the
// terminal opens, the PC runs powered on with a mouse driver loaded).
bool hostterminal();
// Gives the terminal back as it was. Safe to call more than once; also run
// at exit. A screen the program left not blank (its farewell line) is
// written to the normal screen after the alternate screen is left.
void hostclose();
// Brings the real display up to date with video memory and the cursor.
void hostupdate();
// The program has finished a screen (ttyflush): the display catches up,
// at most once a timer tick (55 ms) so that a busy program showing its
// progress does not spend its time on the terminal. A screen left unsent
// goes out at the next input wait, or at the end.
void hostframe();
// A PC with no one at it (reports from scripts and cron): no display, no
// mouse, the real printer ports; polls find no key and a key wait that
// blocks in the BIOS is answered with ESC (the caller makes key waits
// block, with NOPOLL). With `progress`, the message line is repeated on
// standard error once the run has lasted a moment (the caller asks for it
// only when that is a terminal).
void hostheadless(bool progress);
// The PC is the headless host's: a run without the screen, whose progress
// goes to hostprogress, not to the message line.
bool hostisheadless();
// Whether the headless run's next progress line is to be shown (false also
// with a screen), and the line, shown on standard error as the message line
// would be.
bool hostprogressdue();
void hostprogress(const std::string& line);
// Key waits the headless host has answered with ESC so far.
int hostunanswered();
// Takes the progress line away and ends the print jobs; also run at exit.
void hostheadlessend();
// True while the scripted host is in use.
bool hostscripted();

}  // namespace pc
