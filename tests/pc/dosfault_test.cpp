// Fault injection in the DOS file services: the nth call of an operation
// fails once, and a write can be made short.
#include <cerrno>
#include <functional>

#include "dos_fixture.h"

namespace {

using pc::Access;
using pc::FaultOp;
using pc::Whence;

class DosFault : public DosDir {
 protected:
  // The counters are reset last, so the open above is not counted and each test starts with
  // nothing armed.
  void SetUp() override {
    DosDir::SetUp();
    put("f.dat", "0123456789");
    handle = pc::dosopen("F.DAT", Access::readwrite);
    ASSERT_GE(handle, 0);
    pc::faultreset();
  }
  int handle = -1;
};

// The fault is armed for the third of five calls: calls 1 and 2 succeed, 3 fails with the given
// error, 4 and 5 succeed again. The final count is 5 because the failed call is counted as well.
TEST_F(DosFault, NthCallFailsOnceWithItsError) {
  char buf[4];
  // Counts the successful renames and so tells which name the file has now. Call 1 goes from F to
  // G, call 2 back, call 3 fails and leaves the count at 2, so call 4 tries F to G again and call
  // 5 returns the file to F.DAT.
  int renames = 0;
  struct Case {
    const char* what;
    // The counter the call falls under. Creating a file has none of its own and is counted as an
    // open.
    FaultOp op;
    std::function<long()> call;
    int error;
  } cases[] = {
      {"read", FaultOp::read, [&] { return pc::dosread(handle, buf, 1); }, EIO},
      {"write", FaultOp::write, [&] { return pc::doswrite(handle, "w", 1); }, ENOSPC},
      {"seek", FaultOp::seek, [&] { return pc::dosseek(handle, 2, Whence::set); }, EIO},
      {"open", FaultOp::open,
       [&] {
         int h = pc::dosopen("f.dat", Access::read);
         if (h >= 0) pc::dosclose(h);
         return h;
       },
       EIO},
      {"create", FaultOp::open,
       [&] {
         int h = pc::doscreate("NEW.DAT");
         if (h >= 0) pc::dosclose(h);
         return h;
       },
       EIO},
      {"rename", FaultOp::rename,
       [&] {
         std::string from = renames % 2 ? "G.DAT" : "F.DAT", to = renames % 2 ? "F.DAT" : "G.DAT";
         int r = pc::dosrename(from, to);
         if (r == 0) ++renames;
         return r;
       },
       EIO},
  };
  for (Case& c : cases) {
    // The cases share one handle and one set of counters, so whatever the case before left behind
    // is cleared first.
    pc::faultreset();
    pc::faultfailnth(c.op, 3);
    for (int i = 1; i <= 5; ++i) {
      errno = 0;
      long r = c.call();
      if (i == 3) {
        EXPECT_EQ(r, -1) << c.what << " call " << i;
        EXPECT_EQ(errno, c.error) << c.what;
      } else {
        EXPECT_GE(r, 0) << c.what << " call " << i;
      }
    }
    EXPECT_EQ(pc::faultcount(c.op), 5) << c.what;
  }
}

TEST_F(DosFault, FailedCallsDoNothing) {
  pc::faultfailnth(FaultOp::write, 1);
  EXPECT_EQ(pc::doswrite(handle, "XX", 2), -1);
  pc::faultfailnth(FaultOp::seek, 1);
  EXPECT_EQ(pc::dosseek(handle, 5, Whence::set), -1);
  EXPECT_EQ(readall(handle), "0123456789");  // still at 0, nothing written
  pc::faultfailnth(FaultOp::rename, 1);
  EXPECT_EQ(pc::dosrename("f.dat", "g.dat"), -1);
  EXPECT_TRUE(std::filesystem::exists("f.dat"));
  EXPECT_FALSE(std::filesystem::exists("g.dat"));
}

TEST_F(DosFault, CountedFromTheTimeOfArming) {
  char buf[1];
  pc::dosread(handle, buf, 1);
  pc::dosread(handle, buf, 1);
  // The number given counts from this call, so 1 means the next read, although two have been made
  // already. faultcount runs from the last reset instead and reaches 3, the failed read included.
  pc::faultfailnth(FaultOp::read, 1);
  EXPECT_EQ(pc::dosread(handle, buf, 1), -1);
  EXPECT_EQ(pc::faultcount(FaultOp::read), 3);
  pc::faultfailnth(FaultOp::read, 2);
  // Zero withdraws the fault armed on the line above.
  pc::faultfailnth(FaultOp::read, 0);  // disarmed
  pc::faultshortwrite(1, 0);
  pc::faultreset();  // so is the short write
  EXPECT_EQ(pc::faultcount(FaultOp::read), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pc::dosread(handle, buf, 1), 1);
  // With the short write still armed this would return 0.
  EXPECT_EQ(pc::doswrite(handle, "ab", 2), 2);
}

TEST_F(DosFault, ShortWriteWritesOnlyWhatItReports) {
  // The second write from here is cut to three bytes. The handle moves on by what was really
  // written: "ab", "cde" and "ij" cover the first seven digits and leave "789".
  pc::faultshortwrite(2, 3);
  EXPECT_EQ(pc::doswrite(handle, "ab", 2), 2);
  EXPECT_EQ(pc::doswrite(handle, "cdefgh", 6), 3);
  EXPECT_EQ(pc::doswrite(handle, "ij", 2), 2);
  EXPECT_EQ(get("f.dat"), "abcdeij789");
  pc::faultshortwrite(1, 100);  // never more than asked
  EXPECT_EQ(pc::doswrite(handle, "k", 1), 1);
  pc::faultshortwrite(1, 0);
  // A short write of zero bytes is reported as 0, not as the error -1, and leaves the file as it
  // was.
  EXPECT_EQ(pc::doswrite(handle, "zz", 2), 0);
  EXPECT_EQ(get("f.dat"), "abcdeijk89");
}

// A positioned transfer counts as a seek and a read or write, and fails
// where either of them would, the failed seek moving and transferring nothing.
TEST_F(DosFault, PositionedTransfersCountAsSeekAndTransfer) {
  char buf[2] = {};
  struct Case {
    FaultOp op;
    std::function<long()> call;
  } cases[] = {
      {FaultOp::seek, [&] { return pc::dosreadat(handle, 4, buf, 2); }},
      {FaultOp::read, [&] { return pc::dosreadat(handle, 4, buf, 2); }},
      {FaultOp::seek, [&] { return pc::doswriteat(handle, 4, "XY", 2); }},
      {FaultOp::write, [&] { return pc::doswriteat(handle, 4, "XY", 2); }},
  };
  for (Case& c : cases) {
    // Puts the handle back to 0 for the next case. It must come before the reset, or this seek
    // would be counted along with the one under test.
    EXPECT_EQ(pc::dosseek(handle, 0, Whence::set), 0);
    pc::faultreset();
    pc::faultfailnth(c.op, 1);
    EXPECT_EQ(c.call(), -1);
    // Checked before the position is asked for below, since that question is itself a seek and
    // would raise the count to 2.
    EXPECT_EQ(pc::faultcount(FaultOp::seek), 1);
    // A failed seek leaves the handle at 0. If the transfer fails, the seek has already been done
    // and the handle stays at 4.
    EXPECT_EQ(pc::dosseek(handle, 0, Whence::current), c.op == FaultOp::seek ? 0 : 4);
    EXPECT_EQ(get("f.dat"), "0123456789");
  }
  pc::faultreset();
  pc::faultshortwrite(1, 1);
  // One byte of "XY" goes out at offset 4, so the 4 becomes X and the 5 after it survives.
  EXPECT_EQ(pc::doswriteat(handle, 4, "XY", 2), 1);
  EXPECT_EQ(pc::faultcount(FaultOp::write), 1);
  EXPECT_EQ(get("f.dat"), "0123X56789");
}

TEST_F(DosFault, DeviceWritesAreCountedToo) {
  int nul = pc::dosopen("NUL", Access::write);
  pc::faultfailnth(FaultOp::write, 1);
  // NUL accepts any write, so this failure can only come from the armed fault, which is then
  // spent.
  EXPECT_EQ(pc::doswrite(nul, "x", 1), -1);
  EXPECT_EQ(pc::doswrite(nul, "x", 1), 1);
  pc::dosclose(nul);
}

}  // namespace
