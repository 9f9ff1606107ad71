// The month/year screen: every way through it.
#include "app/monthyear.h"
#include "app_fixture.h"
#include "keys.h"
#include "term/attrs.h"
#include "term/hotkeys.h"
#include "typist.h"

namespace {

std::string seen;  // a screen row as it stood while a key was awaited

class MonthYear : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    openterminal();
    typist::keys.clear();
    // The idle hooks below write to this string only while it is empty, so text left by an earlier
    // case would keep them from recording anything.
    seen.clear();
    calmonth = 3;
    calyear = 2026;
  }
  static void run() {
    monthyear();
    EXPECT_TRUE(typist::done());
  }
};

}  // namespace

TEST_F(MonthYear, ScreenAndEscInTheMonthList) {
  idleadd([] {
    // Idle runs repeatedly while a key is awaited; the test for empty keeps the row as it first
    // stood.
    if (seen.empty()) seen = text(3, 1, 31);
  });
  typist::type({kw::esc});
  run();
  EXPECT_EQ(seen, "Current month/year : March 2026");
  EXPECT_EQ(text(1, 1, 14), "SET MONTH/YEAR");
  EXPECT_EQ(attr(3, 1), ttyattr(9));
  EXPECT_EQ(attr(3, 22), ttyattr(13));
  EXPECT_EQ(text(5, 1, 8), "Month : ");
  EXPECT_EQ(attr(5, 1), ttyattr(10));
  EXPECT_EQ(calmonth, 3);
  EXPECT_EQ(calyear, 2026);
}

TEST_F(MonthYear, Paths) {
  // Each list starts on the current month, so moves add up: in the fifth case two downs from March
  // give May, ESC in the year goes back to the list at May, and one more down gives June.
  const struct {
    const char* name;
    std::initializer_list<std::uint16_t> keys;
    int month, year;
  } cases[] = {
      {"a month, Enter in an empty year", {kw::down, kw::enter, kw::enter}, 4, 2026},
      {"the month as it was, a new year", {kw::enter, '2', '0', '3', '0', kw::enter}, 3, 2030},
      {"a year out of range is asked again",
       {kw::up, kw::enter, '1', '9', '7', '5', kw::enter, '1', '9', '8', '0', kw::enter}, 2, 1980},
      {"a year past 2050 is asked again",
       {kw::enter, '2', '0', '5', '1', kw::enter, '2', '0', '5', '0', kw::enter}, 3, 2050},
      {"ESC in the year keeps the month and asks again",
       {kw::down, kw::down, kw::enter, kw::esc, kw::down, kw::enter, '2', '0', '5', '0', kw::enter}, 6, 2050},
      {"ESC in the year, then ESC in the list", {kw::down, kw::enter, kw::esc, kw::esc}, 4, 2026},
  };
  for (const auto& c : cases) {
    // The screen leaves its answer in these two, so each case has to start from March 2026 again.
    calmonth = 3;
    calyear = 2026;
    typist::type(c.keys);
    run();
    EXPECT_EQ(calmonth, c.month) << c.name;
    EXPECT_EQ(calyear, c.year) << c.name;
  }
}

TEST_F(MonthYear, RefusedYearShowsTheRange) {
  idleadd([] {
    // Waits for the refused year to appear on row 24. The last Enter then leaves the year empty,
    // which keeps 2026.
    if (seen.empty() && text(24, 1, 5) == "1975?") seen = text(24, 1, 24);
  });
  typist::type({kw::enter, '1', '9', '7', '5', kw::enter, kw::enter});
  run();
  EXPECT_EQ(seen, "1975? Enter 1980 to 2050");
  EXPECT_EQ(calyear, 2026);
}

TEST_F(MonthYear, MonthPickedIsShownAfterTheList) {
  idleadd([] {
    // The year prompt on row 7 shows that the list has been left; the nine blanks expected after
    // May prove those columns clear.
    if (seen.empty() && text(7, 1, 5) == "Year ") seen = text(5, 1, 20);
  });
  typist::type({kw::down, kw::down, kw::enter, kw::enter});
  run();
  EXPECT_EQ(seen, "Month : May         ");
  EXPECT_EQ(calmonth, 5);
}
