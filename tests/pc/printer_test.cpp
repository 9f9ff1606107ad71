// The printer ports: paths appended to, commands piped into, the spooler,
// jobs and their outcome, ports that take nothing, unset ports, the
// scripted ports and the DOS printer device.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "common/tempdir.h"
#include "pc/bios.h"
#include "pc/dosfile.h"
#include "pc/printer.h"
#include "pc/scripted.h"

namespace {

// AH picks the service: 00h prints c, 01h initialises the port, 02h asks for its status, which
// comes back in AH. Ports count from 0, so port 1 is LPT2.
std::uint8_t call17(std::uint8_t ah, int port, std::uint8_t c = 0) {
  pc::Regs r;
  r.ax = pc::Regs::word(ah, c);
  r.dx = static_cast<std::uint16_t>(port);
  pc::int17(r);
  return r.ah();
}

std::uint8_t print(int port, std::string_view text) {
  std::uint8_t status = 0;
  // The statuses are joined with OR, so an error bit from a single character still shows at the
  // end. An empty text gives 0.
  for (char c : text) status |= call17(0x00, port, static_cast<std::uint8_t>(c));
  return status;
}

// A process that has ended but that no one has reaped yet.
bool zombie(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int i = 0; i < 3 && stat >> field; ++i) {
  }
  return field == "Z";
}

class Ports : public ::testing::Test {
 protected:
  std::optional<TempDir> tmp;
  std::filesystem::path dir;
  // The null check is needed because a std::string must not be built from a null pointer.
  std::string oldpath = getenv("PATH") ? getenv("PATH") : "";

  void SetUp() override {
    tmp.emplace("lpttest");
    dir = tmp->path();
    for (const char* name : {"LPT1", "LPT2", "LPT3"}) unsetenv(name);
    // A PATH of our own: the system's programs, and lp only where a test puts one.
    std::filesystem::create_directories(dir / "sys");
    for (const char* tool : {"cat", "true", "sleep", "mv"}) {
      std::filesystem::create_symlink(std::string("/bin/") + tool, dir / "sys" / tool);
    }
    setenv("PATH", ((dir / "bin").string() + ":" + (dir / "sys").string()).c_str(), 1);
  }
  void TearDown() override {
    pc::detail::printerreset(true);
    setenv("PATH", oldpath.c_str(), 1);
    tmp.reset();
  }
  std::string file(const std::string& name) const { return (dir / name).string(); }
  static std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(Ports, PathIsAppendedTo) {
  std::ofstream(file("out.prn")) << "before\n";
  setenv("LPT2", file("out.prn").c_str(), 1);
  pc::detail::printerreset(false);
  // 90h is 80h, not busy, plus 10h, selected: the status of a port that is ready.
  EXPECT_EQ(call17(0x02, 1), 0x90);
  EXPECT_EQ(print(1, "line\r\n\f"), 0x90);
  EXPECT_EQ(contents(file("out.prn")), "before\nline\r\n\f");
}

TEST_F(Ports, CommandJobEndsWhenAskedNotWhenQuiet) {
  // The file appears only once the command has read its whole input.
  std::string out = file("piped.txt");
  // The shell runs mv after cat has seen the end of its input, so the final name appears once the
  // port has closed the pipe and not before.
  setenv("LPT3", ("|cat > " + out + ".part && mv " + out + ".part " + out).c_str(), 1);
  pc::detail::printerreset(false);
  EXPECT_EQ(call17(0x02, 2), 0x90);
  EXPECT_FALSE(std::filesystem::exists(out + ".part"));  // no job for a status
  EXPECT_EQ(print(2, "page one\f"), 0x90);
  // A pause in the output must not end the job; both pages have to land in one file.
  usleep(300000);
  EXPECT_EQ(print(2, "page two\f"), 0x90);
  EXPECT_FALSE(std::filesystem::exists(out));
  // With false the call closes the job's input and gives the command time to finish, which is why
  // the file can be read straight afterwards.
  pc::JobEnd end = pc::printerjobend(2, false);
  EXPECT_FALSE(end.failed);
  EXPECT_FALSE(end.running);
  EXPECT_EQ(contents(out), "page one\fpage two\f");
  // The next output starts a new job.
  print(2, "page three");
  pc::printerjobend(2, false);
  EXPECT_EQ(contents(out), "page three");
  EXPECT_FALSE(pc::printerjobend(2, false).failed);  // no job: nothing to end
}

TEST_F(Ports, SpoolerJobGetsItsWords) {
  std::filesystem::create_directories(dir / "bin");
  std::string lp = (dir / "bin" / "lp").string();
  std::ofstream(lp) << "#!/bin/sh\necho \"$@\" > " << file("args") << "\nexec /bin/cat > " << file("spooled") << "\n";
  chmod(lp.c_str(), 0755);
  // LPT1 is unset, and the reset comes after lp is in place, so the port turns to the spooler by
  // itself.
  pc::detail::printerreset(false);
  EXPECT_EQ(pc::printerkind(0), pc::PortKind::spooler);
  pc::printerjobwords(0, "-t 'A TITLE' -o document-format=application/pdf");
  print(0, "to the spooler");
  EXPECT_FALSE(pc::printerjobend(0, false).failed);
  EXPECT_EQ(contents(file("spooled")), "to the spooler");
  // The quotes are used up in splitting the words, and echo joins its arguments with single
  // blanks, so A TITLE appears without them.
  EXPECT_EQ(contents(file("args")), "-t A TITLE -o document-format=application/pdf\n");
  print(0, "again");  // the words were for that job only
  pc::printerjobend(0, false);
  EXPECT_EQ(contents(file("args")), "\n");
}

// A command counts as the spooler when its program is lp, with or without a directory or leading
// blanks; lpr does not. The raw: prefix makes even lp a plain command. The command text is kept as
// given, blanks included.
TEST_F(Ports, KindsOfSettings) {
  struct Case { const char* setting; pc::PortKind kind; const char* command; };
  const Case cases[] = {
      {"|lp", pc::PortKind::spooler, "lp"},
      {"|  lp -d office", pc::PortKind::spooler, "  lp -d office"},
      {"|/usr/bin/lp -o media=A4", pc::PortKind::spooler, "/usr/bin/lp -o media=A4"},
      {"raw:|lp -d dotmatrix -o raw", pc::PortKind::command, "lp -d dotmatrix -o raw"},
      {"|lpr", pc::PortKind::command, "lpr"},
      {"|cat > x", pc::PortKind::command, "cat > x"},
      {"/dev/null", pc::PortKind::path, ""},
      {"raw:/dev/null", pc::PortKind::path, ""},
      {"", pc::PortKind::none, ""},
  };
  for (const Case& c : cases) {
    setenv("LPT2", c.setting, 1);
    pc::detail::printerreset(false);
    EXPECT_EQ(pc::printerkind(1), c.kind) << c.setting;
    EXPECT_EQ(pc::printercommand(1), c.command) << c.setting;
  }
  EXPECT_EQ(pc::printerkind(0), pc::PortKind::none);  // no lp on this PATH
}

TEST_F(Ports, RawPortsAreByteExact) {
  std::string all;
  // All 256 values are sent, among them 0, CR, LF and 1Ah, which a text conversion or a C string
  // would change or cut short.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  setenv("LPT1", ("raw:" + file("raw.prn")).c_str(), 1);
  setenv("LPT2", ("raw:|cat > " + file("rawpipe.prn")).c_str(), 1);
  pc::detail::printerreset(false);
  EXPECT_EQ(print(0, all), 0x90);
  EXPECT_EQ(print(1, all), 0x90);
  // The pipe's job must end before its file is read, as cat may not have written everything yet;
  // the path port starts no command to wait for.
  pc::printerjobend(1, false);
  EXPECT_EQ(contents(file("raw.prn")), all);
  EXPECT_EQ(contents(file("rawpipe.prn")), all);
}

TEST_F(Ports, CommandsComplaintIsTheJobsOutcome) {
  struct Case { const char* command; bool failed; const char* message; };
  const Case cases[] = {
      {"|cat >/dev/null; echo 'lp: The printer or class does not exist.' >&2; echo second >&2; exit 1", true,
       "lp: The printer or class does not exist."},
      {"|cat >/dev/null; echo 'lp: warning' >&2", true, "lp: warning"},
      {"|cat >/dev/null; exit 3", true, "the print command ended with status 3"},
      {"|cat >/dev/null; echo 'request id is office-7' ", false, ""},
      // Quits content, the job still in its pipe: no job was printed.
      {"|sleep 1", true, "the print command of LPT1 quit before it took the whole job"},
  };
  for (const Case& c : cases) {
    setenv("LPT1", c.command, 1);
    pc::detail::printerreset(false);
    EXPECT_EQ(print(0, "job"), 0x90);
    pc::JobEnd end = pc::printerjobend(0, false);
    EXPECT_EQ(end.failed, c.failed) << c.command;
    EXPECT_EQ(end.message, c.message) << c.command;
  }
}

// A command that never reads: the pipe fills, and the port reports a
// time-out instead of blocking; stopping the job stops the command.
TEST_F(Ports, FullPipeTimesOut) {
  // With exec, sleep takes the place of the shell, so stopping the job stops sleep itself and
  // leaves no child behind.
  setenv("LPT1", "|exec sleep 100", 1);
  pc::detail::printerreset(false);
  std::uint8_t status = 0;
  std::size_t sent = 0;
  // The early characters fit into the pipe, so the test goes on until the time-out bit 01h
  // appears. The bound of a million ends the loop if it never does.
  for (; sent < 1000000 && (status & 0x01) == 0; ++sent) status = call17(0x00, 0, 'x');
  // 11h is 10h, selected, plus 01h, time-out, with the not-busy bit 80h clear.
  EXPECT_EQ(status, 0x11);
  EXPECT_LT(sent, 1000000u);
  // With true the command is stopped instead of waited for, and being stopped this way is not a
  // failure of the job.
  const pc::JobEnd end = pc::printerjobend(0, true);
  EXPECT_FALSE(end.running);
  EXPECT_FALSE(end.failed);
  EXPECT_EQ(pc::printerbusy(), 0);
}

TEST_F(Ports, CommandStillRunningIsLeftBusy) {
  // cat takes the whole input and sees its end, but sleep keeps the command alive, so ending the
  // job has to give up waiting and say that it still runs.
  setenv("LPT1", "|cat >/dev/null; exec sleep 100", 1);
  pc::detail::printerreset(false);
  print(0, "x");
  const pc::JobEnd end = pc::printerjobend(0, false);
  EXPECT_TRUE(end.running);
  EXPECT_EQ(pc::printerbusy(), 1);
  pc::detail::printerclose();  // the end of the program does not wait for it
  EXPECT_EQ(pc::printerbusy(), 0);
}

// The printer time-out holds for the command's reading of what the pipe
// holds at the end of a job: one that keeps reading, however slowly, has
// its job; one that reads nothing is stopped, and the job failed.
TEST_F(Ports, JobEndWaitsWhileTheCommandReads) {
  setenv("LPT1", ("|while read l; do sleep 0.8; echo $l >> " + file("slow") + "; done").c_str(), 1);
  pc::detail::printerreset(false);
  print(0, "1\n2\n3\n4\n5\n6\n7\n");
  const pc::JobEnd end = pc::printerjobend(0, false);
  EXPECT_FALSE(end.failed) << end.message;
  EXPECT_FALSE(end.running);
  EXPECT_EQ(contents(file("slow")), "1\n2\n3\n4\n5\n6\n7\n");
}

TEST_F(Ports, CommandThatNeverReadsItsJobIsStopped) {
  setenv("LPT1", ("|sleep 100 & echo $! > " + file("pid") + "; wait").c_str(), 1);
  pc::detail::printerreset(false);
  EXPECT_EQ(print(0, "a small job"), 0x90);
  const pc::JobEnd end = pc::printerjobend(0, false);
  EXPECT_TRUE(end.failed);
  EXPECT_FALSE(end.running);
  EXPECT_EQ(end.message, "the print command took none of the job for 5 seconds and was stopped");
  EXPECT_EQ(pc::printerbusy(), 0);
  const pid_t sleeper = std::stoi(contents(file("pid")));
  EXPECT_TRUE(kill(sleeper, 0) != 0 || zombie(sleeper)) << "what the command started is ended too";
}

// A command that has read its job but does not end is stopped at the
// finishing limit, with all it started.
TEST_F(Ports, CommandThatDoesNotFinishIsStoppedAtTheLimit) {
  setenv("LPT1", ("|cat >/dev/null; sleep 100 & echo $! > " + file("pid") + "; wait").c_str(), 1);
  pc::detail::printerreset(false);
  pc::detail::printerfinishlimit(std::chrono::milliseconds(300));
  print(0, "x");
  EXPECT_TRUE(pc::printerjobend(0, false).running);
  EXPECT_EQ(pc::printerbusy(), 1);
  EXPECT_EQ(pc::printerstopped(), 0);
  usleep(400000);
  EXPECT_EQ(pc::printerbusy(), 0);
  EXPECT_EQ(pc::printerstopped(), 1);
  const pid_t sleeper = std::stoi(contents(file("pid")));
  EXPECT_TRUE(kill(sleeper, 0) != 0 || zombie(sleeper));
}

// A FIFO without a reader neither blocks the status nor the print call.
TEST_F(Ports, FifoWithoutReaderTimesOut) {
  const std::string fifo = file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("LPT2", fifo.c_str(), 1);
  pc::detail::printerreset(false);
  // 09h is 08h, I/O error, plus 01h, time-out. Opening a FIFO for writing normally blocks until
  // there is a reader, which a status call must not do.
  EXPECT_EQ(call17(0x02, 1), 0x09);
  EXPECT_EQ(call17(0x00, 1, 'x'), 0x11);
  const pid_t reader = fork();
  if (reader == 0) {
    execl("/bin/sh", "sh", "-c", ("cat " + fifo + " > " + file("read")).c_str(), static_cast<char*>(nullptr));
    // Reached if execl fails. _exit leaves the child at once, without running the test program's
    // exit handlers a second time.
    _exit(127);
  }
  EXPECT_EQ(call17(0x00, 1, 'y'), 0x90);  // the reader is there within the time-out
  // Closes the writing end, which gives cat its end of file; without that the waitpid below would
  // never return.
  pc::detail::printerreset(true);
  int status = 0;
  waitpid(reader, &status, 0);
  // The x was given up at its time-out and must not turn up later, so y stands alone.
  EXPECT_EQ(contents(file("read")), "y");
}

TEST_F(Ports, UnsetOrBrokenPortReportsTimeoutAndIoError) {
  setenv("LPT2", file("no/such/dir/out").c_str(), 1);
  pc::detail::printerreset(false);
  for (int port : {0, 1, 2, 7}) {
    // Only the I/O error and time-out bits are compared. Port 7 lies beyond LPT3 and has to answer
    // like an unset port.
    EXPECT_EQ(call17(0x02, port) & 0x09, 0x09) << port;
    EXPECT_EQ(call17(0x01, port) & 0x09, 0x09) << port;
    EXPECT_EQ(call17(0x00, port, 'x') & 0x01, 0x01) << port;
  }
}

TEST_F(Ports, CommandThatQuitsGivesTimeoutNotDeath) {
  setenv("LPT1", "|true", 1);
  pc::detail::printerreset(false);
  std::uint8_t status = 0;
  // Some characters may be accepted before true has ended, so the loop goes on until the pipe
  // breaks. Writing to a broken pipe raises SIGPIPE, which by default would kill the test program.
  for (int i = 0; i < 200000 && (status & 0x01) == 0; ++i) status = call17(0x00, 0, 'x');
  EXPECT_EQ(status & 0x01, 0x01);
}

TEST(ScriptedPorts, StatesAsTheReportSeesThem) {
  pc::script::install();
  struct Case { pc::script::Printer state; std::uint8_t status, printing; };
  for (Case c : {Case{pc::script::Printer::ready, 0x90, 0x90}, Case{pc::script::Printer::offline, 0x08, 0x09},
                 Case{pc::script::Printer::paperout, 0x30, 0x31}, Case{pc::script::Printer::absent, 0x09, 0x09}}) {
    // The scripted printers count from 1 and the BIOS ports from 0, so printer 2 is port 1 in the
    // calls below.
    pc::script::setprinter(2, c.state);
    EXPECT_EQ(call17(0x02, 1), c.status);
    EXPECT_EQ(call17(0x00, 1, 'x'), c.printing);
  }
  pc::script::setprinter(2, pc::script::Printer::ready);
  // An x was sent in each of the four states and one arrived, so the refused ones were not kept
  // for later.
  EXPECT_EQ(pc::script::printed(2), "x");  // only while ready
  EXPECT_EQ(pc::script::printed(1), "");
}

TEST(ScriptedPorts, DosPrinterDeviceReachesLpt1) {
  pc::script::install();
  int handle = pc::dosopen("PRN", pc::Access::readwrite);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(pc::doswrite(handle, "report\r\n", 8), 8);
  pc::dosclose(handle);
  EXPECT_EQ(pc::script::printed(1), "report\r\n");
  pc::script::setprinter(1, pc::script::Printer::offline);
  handle = pc::dosopen("prn", pc::Access::write);
  // A printer that takes nothing makes the write fail with -1 instead of a count of 0.
  EXPECT_EQ(pc::doswrite(handle, "x", 1), -1);
  pc::dosclose(handle);
}

}  // namespace
