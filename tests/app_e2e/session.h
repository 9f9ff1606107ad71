// The real program in a tmux pane on sample databases: start it, type at
// it, read the screen, and see what the shell found after it ended.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "common/process.h"
#include "e2e.h"

namespace e2e {

inline std::string slurp(const std::string& name) { return shell("cat '" + name + "' 2>/dev/null"); }

// How the pane is set up for the program.
struct Pane {
  int cols = 80, rows = 25;
  std::string env{};  // assignments put before the program, e.g. "LANG=C"
};

class Session : public Scratch {
 protected:
  void SetUp() override {
    Scratch::SetUp();
    if (shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    socket = "calgen-e2e-" + std::to_string(getpid());
  }
  void TearDown() override {
    shell("tmux -L " + socket + " kill-server 2>/dev/null");
    Scratch::TearDown();
  }

  // Starts the program on sample databases (written with sampleoptions) in
  // an 80 x 25 pane, with the assignments `env` before it; what the shell
  // sees afterwards lands in exit.txt and stty.txt.
  void start(const std::string& args = "", const std::string& env = "") {
    samples(sampleoptions);
    Pane pane;
    pane.env = env;
    launch(args, pane);
    ASSERT_TRUE(waitfor("Choose month/year")) << screen();
  }
  // The program on what is in dir, in a pane of its own making; waits for
  // nothing.
  void launch(const std::string& args, const Pane& pane) {
    const std::string command = "cd " + dir + " && " + pane.env + " " + CALGEN_EXE + " " + args +
                                "; echo \\$? > exit.txt; stty -a > stty.txt; sleep 600";  // $? of the pane's shell
    shell("tmux -L " + socket + " -f /dev/null new-session -d -x " + std::to_string(pane.cols) + " -y " +
          std::to_string(pane.rows) + " \"" + command + "\"");
  }
  std::string screen() const { return shell("tmux -L " + socket + " capture-pane -p"); }
  // The same with the cells' attributes and character sets as escape sequences.
  std::string cells() const { return shell("tmux -L " + socket + " capture-pane -p -e"); }
  void keys(const std::string& k) const { shell("tmux -L " + socket + " send-keys " + k); }
  // Bytes as the terminal would send them (mouse reports), given in hex.
  void bytes(const std::string& hex) const { shell("tmux -L " + socket + " send-keys -H " + hex); }
  void resize(int cols, int rows) const {
    shell("tmux -L " + socket + " resize-window -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }
  // Waits up to `tries` times 50 ms for the text to appear (or go).
  bool waitfor(const std::string& text, bool present = true, int tries = 200) const {
    for (int i = 0; i < tries; ++i) {
      if ((screen().find(text) != std::string::npos) == present) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The program's exit code, once it has ended.
  std::string exitcode() const {
    for (int i = 0; i < 200; ++i) {
      const std::string rc = slurp(dir + "/exit.txt");
      if (!rc.empty() && !slurp(dir + "/stty.txt").empty()) return rc;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
  }
  void expectterminalrestored() const {
    const std::string stty = slurp(dir + "/stty.txt");
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
    EXPECT_EQ(stty.find("-icanon"), std::string::npos) << stty;
  }

  std::string socket;
  std::vector<std::string> sampleoptions;  // for the sample writer
};

}  // namespace e2e
