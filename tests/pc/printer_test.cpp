// The printer ports: paths appended to, commands piped into, unset ports,
// the scripted ports and the DOS printer device.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pc/bios.h"
#include "pc/dosfile.h"
#include "pc/printer.h"
#include "pc/scripted.h"

namespace {

std::uint8_t call17(std::uint8_t ah, int port, std::uint8_t c = 0) {
  pc::Regs r;
  r.ax = pc::Regs::word(ah, c);
  r.dx = static_cast<std::uint16_t>(port);
  pc::int17(r);
  return r.ah();
}

std::uint8_t print(int port, std::string_view text) {
  std::uint8_t status = 0;
  for (char c : text) status |= call17(0x00, port, static_cast<std::uint8_t>(c));
  return status;
}

class Ports : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  std::string oldpath = getenv("PATH") ? getenv("PATH") : "";

  void SetUp() override {
    char pattern[] = "/tmp/lpttest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    for (const char* name : {"LPT1", "LPT2", "LPT3"}) unsetenv(name);
    // A PATH of our own: the system's programs, and lp only where a test puts one.
    std::filesystem::create_directories(dir / "sys");
    for (const char* tool : {"cat", "true"}) {
      std::filesystem::create_symlink(std::string("/bin/") + tool, dir / "sys" / tool);
    }
    setenv("PATH", ((dir / "bin").string() + ":" + (dir / "sys").string()).c_str(), 1);
  }
  void TearDown() override {
    pc::detail::printerreset(true);
    setenv("PATH", oldpath.c_str(), 1);
    std::filesystem::remove_all(dir);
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
  EXPECT_EQ(call17(0x02, 1), 0x90);
  EXPECT_EQ(print(1, "line\r\n\f"), 0x90);
  EXPECT_EQ(contents(file("out.prn")), "before\nline\r\n\f");
}

TEST_F(Ports, CommandReceivesTheJobWhenItEnds) {
  std::string out = file("piped.txt");
  setenv("LPT3", ("|cat > " + out).c_str(), 1);
  pc::detail::printerreset(false);
  EXPECT_EQ(call17(0x02, 2), 0x90);
  EXPECT_EQ(pc::detail::printerwaitms(pc::detail::Clock::now()), -1);  // no job for a status
  EXPECT_EQ(print(2, "page one\f"), 0x90);
  auto now = pc::detail::Clock::now();
  EXPECT_GT(pc::detail::printerwaitms(now), 1000);
  pc::detail::printeridle(now + std::chrono::seconds(1));
  EXPECT_GE(pc::detail::printerwaitms(now), 0);  // still open after one second
  pc::detail::printeridle(now + std::chrono::seconds(3));
  EXPECT_EQ(pc::detail::printerwaitms(now), -1);  // ended after two quiet seconds
  pc::detail::printerclose();  // waits for the command
  EXPECT_EQ(contents(out), "page one\f");
  // The next output starts a new job.
  print(2, "page two");
  pc::detail::printerclose();
  EXPECT_EQ(contents(out), "page two");
}

TEST_F(Ports, Lpt1IsLpWhenLpIsOnThePath) {
  std::filesystem::create_directories(dir / "bin");
  std::string lp = (dir / "bin" / "lp").string();
  std::ofstream(lp) << "#!/bin/sh\nexec /bin/cat > " << file("spooled") << "\n";
  chmod(lp.c_str(), 0755);
  pc::detail::printerreset(false);
  print(0, "to the spooler");
  pc::detail::printerclose();
  EXPECT_EQ(contents(file("spooled")), "to the spooler");
}

TEST_F(Ports, UnsetOrBrokenPortReportsTimeoutAndIoError) {
  setenv("LPT2", file("no/such/dir/out").c_str(), 1);
  pc::detail::printerreset(false);
  for (int port : {0, 1, 2, 7}) {
    EXPECT_EQ(call17(0x02, port) & 0x09, 0x09) << port;
    EXPECT_EQ(call17(0x01, port) & 0x09, 0x09) << port;
    EXPECT_EQ(call17(0x00, port, 'x') & 0x01, 0x01) << port;
  }
}

TEST_F(Ports, CommandThatQuitsGivesTimeoutNotDeath) {
  setenv("LPT1", "|true", 1);
  pc::detail::printerreset(false);
  std::uint8_t status = 0;
  for (int i = 0; i < 200000 && (status & 0x01) == 0; ++i) status = call17(0x00, 0, 'x');
  EXPECT_EQ(status & 0x01, 0x01);
}

TEST(ScriptedPorts, StatesAsTheReportSeesThem) {
  pc::script::install();
  struct Case { pc::script::Printer state; std::uint8_t status, printing; };
  for (Case c : {Case{pc::script::Printer::ready, 0x90, 0x90}, Case{pc::script::Printer::offline, 0x08, 0x09},
                 Case{pc::script::Printer::paperout, 0x30, 0x31}, Case{pc::script::Printer::absent, 0x09, 0x09}}) {
    pc::script::setprinter(2, c.state);
    EXPECT_EQ(call17(0x02, 1), c.status);
    EXPECT_EQ(call17(0x00, 1, 'x'), c.printing);
  }
  pc::script::setprinter(2, pc::script::Printer::ready);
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
  EXPECT_EQ(pc::doswrite(handle, "x", 1), -1);
  pc::dosclose(handle);
}

}  // namespace
