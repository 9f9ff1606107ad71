// Helpers of the end-to-end tests: a scratch directory, the program run as
// a child with its streams captured, and sample databases written by the
// sample writer.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace e2e {

struct Outcome {
  int rc = -1;  // exit code, or 128 + signal
  std::string out, err;
};

// Standard input of the child; it never has a controlling terminal.
enum class Input { devnull, file };

struct Launch {
  std::vector<std::string> args;  // after the program name
  Input input = Input::devnull;
  long nofile = 0;        // open-file limit of the child; 0 leaves it
  bool unprivileged = false;  // run as nobody, so that permissions hold
};

// Runs `exe` in `dir` and waits for it (10 seconds at most).
Outcome run(const std::string& exe, const std::string& dir, const Launch& launch);

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  // A header of 9422 bytes with the right magic, and an empty data file.
  void database(const std::string& name) const;
  // Sample databases of the sample writer (its default month) in dir.
  void samples(const std::vector<std::string>& options = {}) const;
  std::string dir;
};

}  // namespace e2e
