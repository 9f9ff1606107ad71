// The clock on the last row: drawn when its time stamp changes, or forced.
#include "pc/clock.h"
#include "term/clock.h"
#include "term/hotkeys.h"
#include "term/keys.h"
#include "term/screen.h"
#include "term/video.h"
#include "term_fixture.h"

namespace {

class Clock : public Term {
 protected:
  void SetUp() override {
    Term::SetUp();
    set(9, 5, 30);
    open();
  }
  void TearDown() override {
    pc::clockset(nullptr);
    Term::TearDown();
  }
  static void set(int hour, int minute, int second) {
    pc::LocalTime t{1991, 5, 17, hour, minute, second};
    pc::clockset(&t);
  }
};

TEST_F(Clock, RedrawnOnlyWhenTheStampChangesUnlessForced) {
  EXPECT_EQ(text(25, 76, 80), "09:05");
  EXPECT_EQ(attr(25, 76), ttyattr(3));
  ttyputsat(25, 76, 7, "xxxxx");
  ttyclock(0);
  EXPECT_EQ(text(25, 76, 80), "xxxxx") << "same stamp: nothing drawn";
  set(9, 5, 31);
  ttyclock(0);
  EXPECT_EQ(text(25, 76, 80), "xxxxx") << "the stamp counts seconds in twos";
  set(9, 5, 32);
  ttyclock(0);
  EXPECT_EQ(text(25, 76, 80), "09:05");
  ttyputsat(25, 76, 7, "xxxxx");
  ttyclock(1);
  EXPECT_EQ(text(25, 76, 80), "09:05");
}

TEST_F(Clock, LeavesTheOutputStateAsItWas) {
  ttymove(5, 7);
  ttyputc(3, 13);  // a CR whose LF is still to come
  set(14, 30, 0);
  ttyclock(0);
  EXPECT_EQ(text(25, 76, 80), "02:30") << "a 12-hour clock";
  ttyputc(3, 10);
  EXPECT_EQ(ttyrow(), 6) << "CR LF across the clock is still one newline";
  EXPECT_EQ(ttycol(), 1);
}

TEST_F(Clock, FollowsTheRowCount) {
  ttyclose();
  pc::script::install();
  ttyreset();
  set(9, 5, 30);
  open(50);
  ASSERT_EQ(ttysetrows(50, 1), 0);
  set(23, 59, 58);
  ttyclock(0);
  EXPECT_EQ(text(50, 76, 80), "11:59");
}

}  // namespace

namespace {

int idlecalls = 0;
std::string shownwhilewaiting;

// Runs after the clock's own idle callback: moves the time on, then looks
// at the display one poll later and ends the wait with a key.
void waitwatcher() {
  if (++idlecalls == 1) {
    pc::LocalTime t{1991, 5, 17, 9, 7, 0};
    pc::clockset(&t);
  } else if (idlecalls == 2) {
    shownwhilewaiting = pc::script::displayrow(25).substr(75, 5);
    pc::script::key(0x1C0D);
  }
}

}  // namespace

TEST_F(Clock, TicksOnTheDisplayWhileAKeyIsAwaited) {
  ttyflush();
  EXPECT_EQ(pc::script::displayrow(25).substr(75, 5), "09:05");
  idlecalls = 0;
  ASSERT_EQ(idleadd(waitwatcher), 1);
  EXPECT_EQ(getkey(), 10);
  idledel(waitwatcher);
  EXPECT_EQ(shownwhilewaiting, "09:07") << "the new time is on the display before any key";
}
