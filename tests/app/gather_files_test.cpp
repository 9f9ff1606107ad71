// Gathering only reads: every file of the database directory is left
// byte for byte and time for time as it was, and a reminder file that
// refuses writing is read all the same.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/filesnapshot.h"
#include "tickler_fixture.h"

using namespace tkfix;

namespace {

class GatherFiles : public TicklerTest {
 protected:
  void SetUp() override {
    TicklerTest::SetUp();
    const DaySerial d = mar1 + 9;
    writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(d, 14), "late", "", 2)
                          .slot(1, stamp(d, 9), "early", "", 2)});
    writedb("BETA", {Contact().person("Bob", "Roe").slot(0, stamp(d, 9), "beta", "", 2)});
    writereminders({{stamp(d, 9), 2, 0, "BETA"}, {stamp(d, 14), 2, 0, "ALPHA"}, {stamp(d, 9), 2, 1, "ALPHA"}});
    ASSERT_TRUE(agefiles({"ALPHA.dt", "BETA.dt", "C.rem", "C.re0"}));
    selectall({"ALPHA", "BETA"});
  }
  static Snapshots files() { return snapshotdir("."); }
};

TEST_F(GatherFiles, EveryFileStaysAsItWas) {
  const auto before = files();
  ASSERT_EQ(before.size(), 4u);  // ALPHA.dt, BETA.dt, C.rem, C.re0
  gatherticklers(GatherMode::month);
  EXPECT_EQ(tickcount, 3);
  EXPECT_TRUE(files() == before);
}

// Write permission gone (which the DOS layer honours even for root): the
// reminder file is opened for reading only and gathered as before.
TEST_F(GatherFiles, AReminderFileThatRefusesWritingIsRead) {
  for (const char* f : {"C.rem", "C.re0"}) ASSERT_EQ(chmod(f, 0444), 0);
  const auto before = files();
  gatherticklers(GatherMode::month);
  EXPECT_EQ(tickcount, 3);
  const std::vector<std::string> want = {"ALPHA   |Ann Lee             |early", "BETA    |Bob Roe             |beta",
                                         "ALPHA   |Ann Lee             |late"};
  EXPECT_EQ(listed(), want);
  EXPECT_TRUE(files() == before);
}

}  // namespace
