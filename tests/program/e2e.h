// Helpers of the end-to-end tests: a scratch directory, the program run as
// a child with its streams captured, and sample databases written by the
// sample writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/tempdir.h"
#include "files.h"

namespace e2e {

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs `exe` in dir.
  proc::Ran run(const std::string& exe, proc::Run how) const;
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  // A header of 9422 bytes with the right magic, and an empty data file.
  void database(const std::string& name) const;
  // Sample databases of the sample writer (its default month) in dir.
  void samples(const std::vector<std::string>& options = {}) const;
  std::optional<TempDir> tmp;
  std::string dir;
};

}  // namespace e2e
