// A tmux server of the test's own, on a socket named after the test
// process: one detached session in it, its screen read, keys sent to it.
// The server ends with the object, and just as surely when the test process
// is killed (a time-out's SIGKILL ends the test's whole process tree, which
// the server, a daemon, has left): a watchdog outside that tree waits for
// the end of a pipe only the test holds, and then kills the server.
#pragma once

#include <string>

class TmuxServer {
 public:
  TmuxServer();
  ~TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  static bool installed();
  const std::string& socket() const { return socket_; }

  // A session of `cols` x `rows` running the shell command `command`.
  void start(const std::string& command, int cols, int rows) const;
  // The session still stands.
  bool running() const;
  std::string screen() const;
  // The same with the cells' attributes and character sets as escape sequences.
  std::string cells() const;
  // Keys in tmux's names, several separated by blanks ("Down Enter").
  void keys(const std::string& k) const;
  // Bytes as the terminal would send them (mouse reports), given in hex.
  void bytes(const std::string& hex) const;
  void resize(int cols, int rows) const;
  // Waits up to `tries` times 50 ms for the text to appear (or go).
  bool waitfor(const std::string& text, bool present = true, int tries = 200) const;
  // Waits up to `tries` times 50 ms until the program in the pane has read
  // every byte typed at it: none is left in its terminal's input queue.
  bool inputread(int tries = 200) const;

 private:
  std::string tmux(const std::string& args) const;
  std::string socket_;
  int lifeline_ = -1;  // the watchdog's pipe, held open by this process only
};
