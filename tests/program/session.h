// The real program in a tmux pane on sample databases: start it, type at
// it, read the screen, and see what the shell found after it ended.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "common/tmux.h"
#include "e2e.h"

namespace e2e {

// How the pane is set up for the program.
struct Pane {
  int cols = 80, rows = 25;
  std::string env{};  // assignments put before the program, e.g. "LANG=C"
};

class Session : public Scratch {
 protected:
  void SetUp() override {
    Scratch::SetUp();
    if (!TmuxServer::installed()) GTEST_SKIP() << "tmux is not installed";
    tmux.emplace();
  }
  void TearDown() override {
    tmux.reset();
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
    tmux->start(command, pane.cols, pane.rows);
  }
  std::string screen() const { return tmux->screen(); }
  std::string cells() const { return tmux->cells(); }
  void keys(const std::string& k) const { tmux->keys(k); }
  void bytes(const std::string& hex) const { tmux->bytes(hex); }
  void resize(int cols, int rows) const { tmux->resize(cols, rows); }
  bool waitfor(const std::string& text, bool present = true, int tries = 200) const {
    return tmux->waitfor(text, present, tries);
  }
  // From the main menu: the four sample databases selected, back on the
  // menu's second item.
  void selectall() const {
    keys("Down Enter");
    ASSERT_TRUE(waitfor("Include ALL databases?")) << screen();
    keys("Down Enter");
    ASSERT_TRUE(waitfor("SUPPLIER yes")) << screen();
    keys("Escape");
    ASSERT_TRUE(waitfor("(4 selected)")) << screen();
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

  std::optional<TmuxServer> tmux;
  std::vector<std::string> sampleoptions;  // for the sample writer
};

}  // namespace e2e
