// Gathering only reads: every file of the database directory is left
// byte for byte and time for time as it was, and a reminder file that
// refuses writing is read all the same.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/ticklerreport.h"
#include "common/filesnapshot.h"
#include "keys.h"
#include "pc/dosfile.h"
#include "report/reset.h"
#include "term/hotkeys.h"
#include "tickler_fixture.h"
#include "typist.h"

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
  gather();
  EXPECT_EQ(tickcount, 3);
  EXPECT_TRUE(files() == before);
}

// Write permission gone (which the DOS layer honours even for root): the
// reminder file is opened for reading only and gathered as before.
TEST_F(GatherFiles, AReminderFileThatRefusesWritingIsRead) {
  for (const char* f : {"C.rem", "C.re0"}) ASSERT_EQ(chmod(f, 0444), 0);
  const auto before = files();
  gather();
  EXPECT_EQ(tickcount, 3);
  const std::vector<std::string> want = {"ALPHA   |Ann Lee             |early", "BETA    |Bob Roe             |beta",
                                         "ALPHA   |Ann Lee             |late"};
  EXPECT_EQ(listed(), want);
  EXPECT_TRUE(files() == before);
}

// The whole report, from its questions to the screen and the last key,
// on a directory the sample writer made as the contact manager would: no
// file of it changes, in bytes or in time, also when the reminder file
// refuses writing.
TEST_F(GatherFiles, AWholeReportOnASampleDirectoryChangesNoFile) {
  const std::string exe = std::string(CALGEN_BINARY_DIR) + "/tools/sampledb/sampledb";
  std::filesystem::remove_all("sample");
  ASSERT_EQ(std::system((exe + " --month 03/2026 --databases 2 --contacts 12 --ticklers 30 sample >/dev/null").c_str()), 0);
  std::filesystem::current_path("sample");
  std::vector<std::string> names, all;
  for (const auto& f : std::filesystem::directory_iterator(".")) all.push_back(f.path().filename());
  for (const std::string& f : pc::dosfind("*.dt")) names.push_back(f.substr(0, f.size() - 3));
  ASSERT_EQ(names.size(), 2u);
  ASSERT_TRUE(agefiles(all));
  for (bool readonly : {false, true}) {
    SCOPED_TRACE(readonly ? "reminder file read-only" : "writable");
    if (readonly) {
      for (const char* f : {"C.rem", "C.re0"}) ASSERT_EQ(chmod(f, 0444), 0);
    }
    btReset();
    rptreset();
    selectall(names);
    const auto before = snapshotdir(".");
    static int shown;
    shown = 0;
    // All; no company, calendar or details; the screen; Enter at every
    // page and at the end.
    typist::type({'A', '0', '0', '0', 'S'});
    auto pages = [] {
      if (!typist::done()) return;
      shown = std::max(shown, static_cast<int>(tickcount));
      pc::script::key(kw::enter);
    };
    idleadd(pages);
    tickleroptions(GatherMode::month);
    idledel(pages);
    idledel(typist::feed);
    EXPECT_GT(shown, 0) << "the report showed ticklers";
    EXPECT_TRUE(snapshotdir(".") == before);
  }
}

}  // namespace
