// A scratch directory with the sample databases of the current month, and
// the programs under test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run.h"

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/calgen-cli.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    top = pattern;
    db = top + "/db";
  }
  void TearDown() override { std::filesystem::remove_all(top); }

  // sampledb's databases ACME, CLIENTS, FRIENDS and SUPPLIER in db/.
  void samples(const std::vector<std::string>& options = {}) const {
    cli::Run how;
    how.args = options;
    how.args.push_back(db);
    const cli::Ran r = cli::run(SAMPLEDB_EXE, how);
    ASSERT_EQ(r.rc, 0) << r.err;
  }
  // calgen with these arguments, started in db/.
  cli::Ran calgen(const std::vector<std::string>& args, cli::Stdin input = cli::Stdin::devnull) const {
    cli::Run how;
    how.args = args;
    how.dir = db;
    how.input = input;
    return cli::run(CALGEN_EXE, how);
  }
  // The report of calgen --report ... --output - (its arguments after NAME).
  std::string report(const std::vector<std::string>& args) const {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--output", "-"});
    const cli::Ran r = calgen(all);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
  }

  std::string top;  // the scratch directory
  std::string db;   // the databases, inside it
};
