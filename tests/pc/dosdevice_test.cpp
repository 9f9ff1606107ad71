// The DOS devices: NUL, the printers and the devices that are never opened.
#include <fcntl.h>
#include <sys/resource.h>

#include <cerrno>
#include <string>
#include <vector>

#include "dos_fixture.h"

namespace {

using pc::Access;

// One call of the printer hook. The text is a copy, because the buffer belongs to the caller and
// may change once the hook returns.
struct Printed {
  int port;
  std::string text;
};
// Kept outside the fixture because capture is a plain function with no test object to reach. SetUp
// empties it, so records from an earlier test cannot be counted here.
std::vector<Printed> printed;

// Returning the full count tells the caller that all bytes were taken; the printer test expects
// doswrite to hand that number back.
long capture(int port, const void* buffer, std::size_t count) {
  printed.push_back({port, std::string(static_cast<const char*>(buffer), count)});
  return static_cast<long>(count);
}

class DosDevice : public DosDir {
 protected:
  void SetUp() override {
    DosDir::SetUp();
    printed.clear();
  }
  // The registered printer is not part of the fixture and would outlive the test, so it is taken
  // out here. PrinterWithoutAPortFailsWithAnIoError relies on no port being left behind.
  void TearDown() override {
    pc::dossetprinter(nullptr);
    DosDir::TearDown();
  }
};

TEST_F(DosDevice, NulSwallowsWritesAndReadsNothing) {
  std::filesystem::create_directory("sub");
  // The four spellings cover the bare name, an extension, a directory with mixed case, and a
  // trailing blank.
  for (const char* name : {"NUL", "nul.txt", "sub\\Nul", "NUL.DT "}) {
    int h = pc::dosopen(name, Access::readwrite);
    ASSERT_GE(h, 0) << name;
    EXPECT_EQ(pc::doswrite(h, "hello", 5), 5) << name;
    char buf[8];
    EXPECT_EQ(pc::dosread(h, buf, sizeof buf), 0) << name;
    // A device keeps no position: the seek succeeds, but reports 0 instead of the 100 asked for.
    EXPECT_EQ(pc::dosseek(h, 100, pc::Whence::set), 0) << name;
    EXPECT_TRUE(pc::dosisdevice(h)) << name;
    EXPECT_EQ(pc::dosclose(h), 0) << name;
  }
  int h = pc::doscreate("NUL");  // creating a device opens it
  ASSERT_GE(h, 0);
  EXPECT_EQ(pc::doswrite(h, "x", 1), 1);
  pc::dosclose(h);
  // No file may appear for a device.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  // The count above does not descend into directories and sees just "sub" itself, so a file made
  // by opening "sub\\Nul" would show up here alone.
  EXPECT_TRUE(std::filesystem::is_empty("sub"));
}

TEST_F(DosDevice, NulInAMissingDirectoryIsNotThere) {
  errno = 0;
  // The device name does not excuse a wrong path: the directory in front of it must exist.
  EXPECT_EQ(pc::dosopen("nosuch\\NUL", Access::read), -1);
  EXPECT_EQ(errno, ENOENT);
}

// The start-up counts how many files it can open by opening NUL: each open
// must take a real descriptor, so the process limit shows through.
TEST_F(DosDevice, EveryNulOpenTakesADescriptor) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  rlimit low = limit;
  // Descriptors now run from 0 to 9. Only the soft limit is lowered, so the process may raise it
  // again at the end. If 0, 1 and 2 are the ones in use, unused becomes 7 and exactly seven opens
  // must succeed.
  low.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  int unused = 0;
  for (int fd = 0; fd < 10; ++fd)
    if (fcntl(fd, F_GETFD) < 0) ++unused;
  std::vector<int> handles;
  // The bound of 20 ends the loop even if opening NUL took no descriptor and so never failed. The
  // check of errno must follow directly, as it looks at the error of the last open.
  for (int h; handles.size() < 20 && (h = pc::dosopen("NUL", Access::readwrite)) >= 0;) handles.push_back(h);
  EXPECT_EQ(errno, EMFILE);
  for (int h : handles) EXPECT_EQ(pc::dosclose(h), 0);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  EXPECT_EQ(static_cast<int>(handles.size()), unused);
}

TEST_F(DosDevice, PrintersWriteThroughTheRegisteredPort) {
  pc::dossetprinter(capture);
  // An extension does not change the port, and PRN is another name for LPT1, so both reach port 1.
  struct Case {
    const char* name;
    int port;
  } cases[] = {{"PRN", 1}, {"prn.lst", 1}, {"LPT1", 1}, {"lpt2", 2}, {"LPT3.TXT", 3}};
  for (const Case& c : cases) {
    printed.clear();
    int h = pc::dosopen(c.name, Access::write);
    ASSERT_GE(h, 0) << c.name;
    EXPECT_TRUE(pc::dosisdevice(h));
    EXPECT_EQ(pc::doswrite(h, "page\f", 5), 5);
    EXPECT_EQ(pc::dosclose(h), 0);
    // One record means the five bytes arrived in a single call of the hook. The assertion also
    // guards the use of printed[0] below.
    ASSERT_EQ(printed.size(), 1u) << c.name;
    EXPECT_EQ(printed[0].port, c.port) << c.name;
    EXPECT_EQ(printed[0].text, "page\f") << c.name;
  }
}

TEST_F(DosDevice, PrinterWithoutAPortFailsWithAnIoError) {
  int h = pc::dosopen("PRN", Access::write);
  // A missing port does not show at the open; the first write reports it.
  ASSERT_GE(h, 0);
  errno = 0;
  EXPECT_EQ(pc::doswrite(h, "x", 1), -1);
  EXPECT_EQ(errno, EIO);
  pc::dosclose(h);
}

TEST_F(DosDevice, ConsoleAndSerialDevicesAreNotOpened) {
  for (const char* name : {"CON", "con.txt", "AUX", "COM1", "com4", "sub\\COM2"}) {
    std::filesystem::create_directory("sub");
    errno = 0;
    EXPECT_EQ(pc::dosopen(name, Access::readwrite), -1) << name;
    EXPECT_EQ(errno, EACCES) << name;
    // The name is still recognised as a device, which tells this refusal from that of a file
    // without permission.
    EXPECT_EQ(pc::doskind(name), pc::FileKind::device) << name;
  }
  EXPECT_EQ(pc::doscreate("CON"), -1);
  EXPECT_FALSE(std::filesystem::exists("CON"));
}

}  // namespace
