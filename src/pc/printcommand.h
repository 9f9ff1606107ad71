// A print command: the process a piped printer port feeds. Its input and
// its error output are non-blocking pipes; what it says on the error output
// is kept for the user.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace pc::detail {

struct PrintCommand {
  pid_t pid = -1;
  int in = -1;       // the job's bytes go here
  int err = -1;      // its error output
  std::string said;  // what it has written there (the start of it)
};

// Starts `command` through the shell, in a process group of its own so that
// ending it ends everything it started; its standard output is discarded.
bool printspawn(const std::string& command, PrintCommand& c);
// Takes what the command has said so far.
void printlisten(PrintCommand& c);
// Closes the job's input.
void printclosein(PrintCommand& c);
// Waits for the command to end until `until`: true when it has, with its
// wait status.
bool printwait(PrintCommand& c, std::chrono::steady_clock::time_point until, int& status);
// Lets go of the command, running or not: its pipes are closed.
void printforget(PrintCommand& c);
// Waits while the command reads what its input still holds: false when it
// took nothing of it for `patience`. True at once when nothing is left or
// nothing reads any more (it quit; its outcome says why).
bool printdrain(PrintCommand& c, std::chrono::steady_clock::duration patience);
// The command quit with bytes of the job still unread in its pipe: it did
// not take the whole job, whatever its exit status says.
bool printabandoned(const PrintCommand& c);
// Ends the command and all it started: SIGTERM, then SIGKILL when it is
// still there after `grace`; then lets go of it.
void printend(PrintCommand& c, std::chrono::steady_clock::duration grace);

}  // namespace pc::detail
