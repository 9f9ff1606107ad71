// Start-up inside the process: which database, standalone, the calendar
// month from today and the refusals that come before the terminal.
#include "app_fixture.h"

namespace {

// Calls the program's start-up as an ordinary function and checks its return value, the globals it
// sets and the text it prints. The database helper writes the header and data file that an
// accepted run needs, and run passes the command line on; 0 means accepted and 1 refused. What
// start-up sets outlives the call, so the argument cases call startupreset before each run.
class Startup : public AppTest {
 protected:
  void database(const std::string& name) {
    std::vector<std::uint8_t> h(9422, 0);
    h[0] = 0x0B, h[1] = 0x34;
    writefile(name + ".hdr", h);
    writefile(name + ".dt", {});
  }
  static int run(std::vector<const char*> args) {
    return startup(static_cast<int>(args.size()), args.data());
  }
};

}  // namespace

TEST_F(Startup, ArgumentsSetTheNameAndStandalone) {
  database("SALES");
  const struct {
    std::vector<const char*> args;
    int standalone;
  } cases[] = {
      {{"calgen", "SALES"}, 1},
      {{"calgen", "sales", "x"}, 0},
      {{"calgen", "SALES", "x", "y", "z"}, 0},
  };
  for (const auto& c : cases) {
    startupreset();
    ASSERT_EQ(run(c.args), 0);
    // The name is kept as typed: "sales" stays in lower case although the files are SALES.hdr and
    // SALES.dt.
    EXPECT_STREQ(dbname, c.args[1]);
    EXPECT_EQ(standalone, c.standalone) << c.args.size() << " arguments";
  }
}

TEST_F(Startup, WithoutArgumentTheFirstHeaderInDirectoryOrderIsUsed) {
  database("ZETA");
  database("ALPHA");
  database("MIDDLE");
  ASSERT_EQ(run({"calgen"}), 0);
  // ALPHA is written second of the three, so neither the oldest nor the newest file gives this
  // answer.
  EXPECT_STREQ(dbname, "ALPHA");
  EXPECT_EQ(standalone, 1);
}

TEST_F(Startup, CalendarMonthIsTodays) {
  database("DB");
  ASSERT_EQ(run({"calgen", "DB"}), 0);
  // The expected month is fixed, so this holds only while the program's clock reads March 2026.
  EXPECT_EQ(calmonth, 3);
  EXPECT_EQ(calyear, 2026);
  EXPECT_NE(today(), 0);
}

TEST_F(Startup, TwelveFilesCanBeOpened) { EXPECT_EQ(filescheck(), 12); }

TEST_F(Startup, RefusalsBeforeTheTerminal) {
  const struct {
    std::vector<const char*> args;
    const char* out;
    const char* err;
  } cases[] = {
      {{"calgen"}, "", "Couldn't find any database header files\nAre you sure you are in the correct directory?\n"},
      {{"calgen", "NODATA"}, "Can't open the database - NODATA.dt\n", ""},
      {{"calgen", "NINECHARS"}, "", "Database name too long - NINECHARS (at most 8 characters)\n"},
      {{"calgen", "MISSING"}, "can't open MISSING.hdr\n", ""},
  };
  for (const auto& c : cases) {
    // The order of the cases matters: the run without a name must come first, while there is no
    // header to find. NODATA then has a header but no data file.
    if (c.args.size() == 2) writefile("NODATA.hdr", {0x0B, 0x34});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(c.args), 1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
  }
}
