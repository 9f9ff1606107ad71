// The report to standard output as a shell gives it: closed, a full
// device, a file under the size limit, a terminal.
#include "fixture.h"

namespace {

class StdoutTest : public CliTest {
 protected:
  proc::Ran month(proc::Run how) const {
    how.args.insert(how.args.begin(), {"--report", "month", "--calendar", "--output", "-"});
    how.dir = db;
    return proc::run(CALGEN_EXE, how);
  }
};

// Each way the report cannot reach standard output is said and is exit 1.
TEST_F(StdoutTest, UnwritableStandardOutputFails) {
  samples();
  const std::string out = top + "/out.txt";
  const struct {
    proc::Stdout output;
    std::string file;
    long filesize;
    const char* why;
  } cases[] = {
      {proc::Stdout::closed, "", 0, "Bad file descriptor"},
      {proc::Stdout::file, "/dev/full", 0, "No space left on device"},
      {proc::Stdout::file, out, 4096, "File too large"},
  };
  for (const auto& c : cases) {
    proc::Run how;
    how.output = c.output;
    how.outfile = c.file;
    how.filesize = c.filesize;
    const proc::Ran r = month(how);
    EXPECT_EQ(r.rc, 1) << c.why;
    EXPECT_EQ(r.err, std::string("calgen: cannot write the report to standard output: ") + c.why + "\n");
  }
}

// Without --format, a terminal gets the text as UTF-8; a pipe or a file
// keeps the printer stream unless told.
TEST_F(StdoutTest, TerminalGetsUtf8UnlessTold) {
  samples();
  proc::Run utf8;
  utf8.args = {"--format", "utf8"};
  const std::string asked = month(utf8).out;
  ASSERT_NE(asked.find("\u2500"), std::string::npos) << "the calendar's lines as box drawing";
  proc::Run terminal;
  terminal.output = proc::Stdout::terminal;
  const proc::Ran shown = month(terminal);
  EXPECT_EQ(shown.rc, 0) << shown.err;
  EXPECT_EQ(shown.out, asked);
  terminal.args = {"--format", "text"};
  const std::string text = month(terminal).out;
  EXPECT_EQ(text, month(proc::Run{}).out) << "--format text is the printer stream on a terminal too";
  EXPECT_NE(text, asked);
  proc::Run tofile;
  tofile.output = proc::Stdout::file;
  tofile.outfile = top + "/report.txt";
  EXPECT_EQ(month(tofile).rc, 0);
  EXPECT_EQ(slurp(tofile.outfile), text);
}

}  // namespace
