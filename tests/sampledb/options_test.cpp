/*
 * Checks how a command line becomes a Command, or is refused with a message. The cases go through
 * parse, which supplies a fixed current month and year, so the defaults do not depend on the day
 * the tests run. Accepted lines are judged by the fields they fill in, refused ones by their
 * result and a message that is not empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "options.h"

using namespace sampledb;

namespace {

// The list holds no program name: its first element is already the first argument.
Parsed parse(std::vector<const char*> args, Command& c, std::string& error) {
  return parsecommand(static_cast<int>(args.size()), args.data(), 5, 2031, c, error);
}

}  // namespace

TEST(SampleOptions, DefaultsAndEveryOption) {
  Command c;
  std::string error;
  ASSERT_EQ(parse({"out"}, c, error), Parsed::run);
  EXPECT_EQ(c.directory, "out");
  EXPECT_EQ(c.options.month, 5);
  EXPECT_EQ(c.options.year, 2031);
  EXPECT_EQ(c.options.databases, 4);
  Command d;
  ASSERT_EQ(parse({"--month", "12/1999", "--seed", "99", "--databases", "80", "--contacts", "500",
                   "--ticklers", "2000", "--helpfile", "h.hlp", "dir"},
                  d, error),
            Parsed::run)
      << error;
  EXPECT_EQ(d.options.month, 12);
  EXPECT_EQ(d.options.year, 1999);
  EXPECT_EQ(d.options.seed, 99u);
  EXPECT_EQ(d.options.databases, 80);
  EXPECT_EQ(d.options.contacts, 500);
  EXPECT_EQ(d.options.ticklers, 2000);
  EXPECT_EQ(d.helpfile, "h.hlp");
  EXPECT_EQ(d.directory, "dir");
}

TEST(SampleOptions, RefusedArguments) {
  // Among these are a missing and a doubled directory, an option without its value, and numbers
  // that are out of range or not plain digits throughout, such as 1e3.
  const std::vector<std::vector<const char*>> bad = {
      {},
      {"a", "b"},
      {"--month", "13/2020", "d"},
      {"--month", "2020", "d"},
      {"--month", "1/1900", "d"},
      {"--databases", "0", "d"},
      {"--databases", "1000", "d"},
      {"--contacts", "x", "d"},
      {"--ticklers", "-1", "d"},
      {"--seed", "1e3", "d"},
      {"--colour", "3", "d"},
      {"d", "--seed"},
      {"-V"},
      {"-x", "d"},
      {"d", "-V"},
  };
  for (const auto& args : bad) {
    Command c;
    std::string error;
    EXPECT_EQ(parse(args, c, error), Parsed::error) << (args.empty() ? "" : args[0]);
    EXPECT_FALSE(error.empty());
  }
  Command c;
  std::string error;
  EXPECT_EQ(parse({"--help"}, c, error), Parsed::usage);
  EXPECT_EQ(parse({"d", "--version"}, c, error), Parsed::version);
}
