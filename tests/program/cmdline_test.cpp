// The command line as users and scripts meet it: help, version, refused
// options and values, and the contact manager's own way, unchanged.
#include "fixture.h"

namespace {

std::size_t lines(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST_F(CliTest, HelpAndVersion) {
  samples();
  const proc::Ran version = calgen({"--version"});
  EXPECT_EQ(version.rc, 0);
  EXPECT_EQ(version.out.rfind("CALENDAR GENERATOR 3.1\ncalgen 3.1", 0), 0u) << version.out;
  EXPECT_EQ(lines(version.out), 2u);
  const proc::Ran help = calgen({"ACME", "--help"});
  EXPECT_EQ(help.rc, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option : {"--report", "--month", "--databases", "--filter", "--company", "--calendar",
                             "--details", "--format", "--output", "--force", "--dir", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// Each refused line: exit 2, one line on standard error naming what is at
// fault and pointing to --help, nothing on standard output, nothing written.
TEST_F(CliTest, RefusedOptionsAndValues) {
  samples();
  const auto before = listing(db);
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--bogus"}, "'--bogus'"},
      {{"--Report", "month"}, "'--Report'"},
      {{"--report"}, "'--report' needs a value"},
      {{"--report", "year"}, "'year'"},
      {{"--report=month", "--month", "13/2026"}, "'13/2026'"},
      {{"--report", "month", "--month", "12/1979"}, "'12/1979'"},
      {{"--report", "month", "--month", "01/2051"}, "'01/2051'"},
      {{"--report", "month", "--month", "12/2051"}, "'12/2051'"},
      {{"--report", "month", "--month", "Smarch 2026"}, "'Smarch 2026'"},
      {{"--report", "today", "--filter", "maybe"}, "'maybe'"},
      {{"--report", "month", "--company=yes"}, "'--company' takes no value"},
      {{"--report", "month", "--databases", "ACME,,BETA"}, "'ACME,,BETA'"},
      {{"--report", "month", "--databases", "TOOLONGNAME"}, "'TOOLONGNAME'"},
      {{"--report", "month", "--output="}, "--output"},
      {{"--report", "month", "--format", "docx", "--output", "-"}, "'docx' for --format"},
      {{"--report", "month", "--format", "pdf"}, "--format pdf needs --output"},
      {{"--month", "12/2026"}, "--report"},
      {{"--details"}, "--report"},
      {{"ACME", "CLIENTS", "--report", "month"}, "'CLIENTS'"},
      {{"--report", "month", "--databases", "ACME,NOPE", "--output", "x.txt"}, "'NOPE'"},
      // Only long options exist; a dash argument is no database.
      {{"-x"}, "unknown option '-x'"},
      {{"-"}, "unknown option '-'"},
      {{"--report", "month", "-o", "x.txt"}, "unknown option '-o'"},
      {{"-V", "--report", "month"}, "unknown option '-V'"},
      // An option without its value does not take the next option for it.
      {{"--report", "month", "--databases", "--output", "x.txt"}, "'--databases' needs a value"},
      {{"--report", "--output", "-"}, "'--report' needs a value"},
      {{"--report", "month", "--output", "--force"}, "'--output' needs a value"},
  };
  for (const auto& c : cases) {
    const proc::Ran r = calgen(c.args);
    const std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(r.rc, 2) << shown << ": " << r.err;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_EQ(lines(r.err), 1u) << shown << ": " << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << shown << ": " << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << shown << ": " << r.err;
  }
  EXPECT_EQ(listing(db), before);
}

// The contact manager's line (the database and more arguments, none an
// option): the first argument is the database, whatever it looks like,
// and the start-up lines are as the screen's start writes them.
TEST_F(CliTest, TheContactManagersLineIsTheDatabase) {
  samples();
  const proc::Ran dash = calgen({"-V", "1", "2"});
  EXPECT_EQ(dash.rc, 1);
  EXPECT_EQ(dash.out, "can't open -V.hdr\n");
  EXPECT_EQ(dash.err, "");
  // Past start-up, with no terminal to take.
  const proc::Ran manager = calgen({"ACME", "1", "2"});
  EXPECT_EQ(manager.rc, 1);
  EXPECT_EQ(manager.err, "input not from console\n");
}

// What an error line quotes from the command line reaches the terminal as
// text: control bytes escaped, UTF-8 as it is, a long value cut.
TEST_F(CliTest, QuotedArgumentsAreEscapedAndCut) {
  samples();
  const std::string longvalue(300, 'v');
  const struct {
    std::vector<std::string> args;
    std::string shown;
  } cases[] = {
      {{"--report", "x\x1b[2Jy"}, "bad value 'x\\x1b[2Jy' for --report"},
      {{"--report", "a\nb\tc\rd"}, "bad value 'a\\nb\\tc\\rd' for --report"},
      {{"--report", "M\xc3\xa4rz\x7f\xff\xc2\x9b"}, "bad value 'M\xc3\xa4rz\\x7f\\xff\\xc2\\x9b' for --report"},
      {{"--report", longvalue}, "bad value '" + std::string(60, 'v') + "...' for --report"},
      {{"--x\x1bz"}, "unknown option '--x\\x1bz'"},
      {{"--report", "month", "A", "B\x1b"}, "unexpected argument 'B\\x1b'"},
  };
  for (const auto& c : cases) {
    const proc::Ran r = calgen(c.args);
    EXPECT_EQ(r.rc, 2) << c.shown;
    EXPECT_EQ(r.err, "calgen: " + c.shown + "; see 'calgen --help'\n");
  }
  // A line of the start-up, and one of the report run, quoting a name.
  const proc::Ran start = calgen({"\x1b[2J", "--report", "month", "--output", "-"});
  EXPECT_EQ(start.rc, 1);
  EXPECT_EQ(start.err, "calgen: can't open \\x1b[2J.hdr\n");
  const proc::Ran dir = calgen({"--report", "month", "--dir", "no\ndir", "--output", "-"});
  EXPECT_EQ(dir.rc, 1);
  EXPECT_EQ(dir.err, "calgen: cannot use the directory no\\ndir: No such file or directory\n");
}

TEST_F(CliTest, SampledbAndRectoolOptions) {
  for (const char* exe : {SAMPLEDB_EXE, RECTOOL_EXE}) {
    proc::Run how;
    how.dir = top;
    how.args = {"--version"};
    const proc::Ran version = proc::run(exe, how);
    EXPECT_EQ(version.rc, 0) << exe;
    EXPECT_NE(version.out.find("calgen 3.1"), std::string::npos) << exe << ": " << version.out;
    how.args = {"--help"};
    const proc::Ran help = proc::run(exe, how);
    EXPECT_EQ(help.rc, 0) << exe;
    EXPECT_EQ(help.out.rfind("usage: ", 0), 0u) << exe;
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"-V"}, {"--frob", "x"}}) {
      how.args = bad;
      const proc::Ran r = proc::run(exe, how);
      EXPECT_EQ(r.rc, 2) << exe << " " << bad[0];
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(lines(r.err), 1u) << r.err;
      EXPECT_NE(r.err.find(bad[0]), std::string::npos) << r.err;
    }
  }
  // No directory named after the option.
  EXPECT_EQ(listing(top).size(), 0u);
}

// A failed run leaves nothing behind that would block the next one.
TEST_F(CliTest, FailedSampledbLeavesNoDirectory) {
  proc::Run how;
  how.dir = top;
  how.args = {"--helpfile", top + "/missing.hlp", "db"};
  const proc::Ran failed = proc::run(SAMPLEDB_EXE, how);
  EXPECT_EQ(failed.rc, 1);
  EXPECT_NE(failed.err.find("missing.hlp"), std::string::npos) << failed.err;
  EXPECT_EQ(listing(top).size(), 0u) << "no db/ and no scratch directory";
  how.args = {"db"};
  ASSERT_EQ(proc::run(SAMPLEDB_EXE, how).rc, 0);
  EXPECT_TRUE(std::filesystem::exists(db + "/C.rem"));
  EXPECT_EQ(listing(top).size(), 1u);
  // Into a directory that holds them already: refused, nothing changed.
  const auto before = listing(db);
  EXPECT_EQ(proc::run(SAMPLEDB_EXE, how).rc, 1);
  EXPECT_EQ(listing(db), before);
  EXPECT_EQ(listing(top).size(), 1u);
}
