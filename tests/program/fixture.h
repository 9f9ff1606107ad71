// A scratch directory with the sample databases of the current month, and
// the programs under test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/tempdir.h"
#include "files.h"

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp.emplace("calgen-cli");
    top = tmp->path();
    db = top + "/db";
  }
  void TearDown() override { tmp.reset(); }

  // sampledb's databases ACME, CLIENTS, FRIENDS and SUPPLIER in db/.
  void samples(const std::vector<std::string>& options = {}) const {
    proc::Run how;
    how.args = options;
    how.args.push_back(db);
    const proc::Ran r = proc::run(SAMPLEDB_EXE, how);
    ASSERT_EQ(r.rc, 0) << r.err;
  }
  // calgen with these arguments, started in db/.
  proc::Ran calgen(const std::vector<std::string>& args, proc::Stdin input = proc::Stdin::devnull) const {
    proc::Run how;
    how.args = args;
    how.dir = db;
    how.input = input;
    return proc::run(CALGEN_EXE, how);
  }
  // The report of calgen --report ... --output - (its arguments after NAME).
  std::string report(const std::vector<std::string>& args) const {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--output", "-"});
    const proc::Ran r = calgen(all);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
  }

  std::optional<TempDir> tmp;
  std::string top;  // the scratch directory
  std::string db;   // the databases, inside it
};
