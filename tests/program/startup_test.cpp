// Every start-up failure of the real program: its text, its stream and
// exit code 1, before the terminal is touched.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e.h"

using proc::Stdin;

namespace {

class StartupFailure : public e2e::Scratch {
 protected:
  void expect(const proc::Run& how, const std::string& out, const std::string& err,
              const std::string& exe = CALGEN_EXE) const {
    const proc::Ran o = run(exe, how);
    EXPECT_EQ(o.rc, 1);
    EXPECT_EQ(o.out, out);
    EXPECT_EQ(o.err, err);
  }
};

const char* const fewfiles =
    "Can't open all files ...  quitting.\n\n"
    "Reboot the computer and try again after modifying\n"
    "your CONFIG.SYS file to include the line \"FILES=20\"\n";

}  // namespace

TEST_F(StartupFailure, NoHeaderInTheDirectory) {
  write("README.txt", {'x'});
  expect({}, "", "Couldn't find any database header files\nAre you sure you are in the correct directory?\n");
}

TEST_F(StartupFailure, FewerThanTwelveFilesBeforeTheHeaderIsTouched) {
  // Three standard streams and a limit of 10 leave room for 7 opens.
  expect({.args = {"MISSING"}, .nofile = 10}, fewfiles, "");
  database("DB");
  expect({.nofile = 10}, fewfiles, "");
}

TEST_F(StartupFailure, HeaderRefused) {
  write("EMPTY.hdr", {});
  write("EMPTY.dt", {});
  write("OLD.hdr", {0x0B, 0x35, 0, 0});
  write("OLD.dt", {});
  expect({.args = {"MISSING"}}, "can't open MISSING.hdr\n", "");
  expect({.args = {"EMPTY"}}, "Cannot read EMPTY.hdr\n", "");
  expect({.args = {"OLD"}}, "Wrong version OLD.hdr\n", "");
}

// The header is only read: one that refuses write access is read all the
// same (the next check, the terminal's, is what stops these runs), and one
// that cannot be read, or is no file at all, is refused without waiting on
// it. Root may write to any file, so the program runs as nobody when the
// tests run as root. Nobody may not be able to reach the build tree (a
// checkout under a directory of mode 0700), so it runs a copy of the program
// kept in the scratch directory, which it can enter.
TEST_F(StartupFailure, HeaderReadOnlyUnreadableOrNoFile) {
  database("RO");
  database("NOREAD");
  database("FIFO");
  ASSERT_EQ(chmod((dir + "/RO.hdr").c_str(), 0444), 0);
  ASSERT_EQ(chmod((dir + "/NOREAD.hdr").c_str(), 0200), 0);
  std::filesystem::remove(dir + "/FIFO.hdr");
  ASSERT_EQ(mkfifo((dir + "/FIFO.hdr").c_str(), 0644), 0);
  const std::string copy = dir + "/calgen";
  std::filesystem::copy_file(CALGEN_EXE, copy);
  ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
  expect({.args = {"RO"}, .unprivileged = true}, "", "input not from console\n", copy);
  expect({.args = {"NOREAD"}, .unprivileged = true}, "can't open NOREAD.hdr\n", "", copy);
  expect({.args = {"FIFO"}, .unprivileged = true}, "can't open FIFO.hdr\n", "", copy);
}

TEST_F(StartupFailure, DataFileMissingAfterTheHeader) {
  database("DB");
  std::filesystem::remove(dir + "/DB.dt");
  expect({.args = {"DB"}}, "Can't open the database - DB.dt\n", "");
  // Found by the directory search as well.
  expect({}, "Can't open the database - DB.dt\n", "");
}

TEST_F(StartupFailure, NameLongerThanEightCharacters) {
  database("ABCDEFGH");
  expect({.args = {"ABCDEFGHI"}}, "", "Database name too long - ABCDEFGHI (at most 8 characters)\n");
}

TEST_F(StartupFailure, InputNotATerminal) {
  samples();
  std::ofstream(dir + "/input.txt") << "typed ahead\n";
  expect({.input = Stdin::file, .inputfile = dir + "/input.txt"}, "", "input not from console\n");
  // A character device, but no terminal to show the screen on.
  expect({.args = {"ACME"}}, "", "input not from console\n");
}
