// The mouse driver as the key wait sees it through int 33h.
#include <gtest/gtest.h>

#include "pc/bios.h"
#include "bioscall.h"
#include "pc/scripted.h"

namespace {

pc::Regs call33(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  return bioscall(pc::int33, ax, bx, cx, dx);
}

// Service 01h leaves the key in the ring, so asking does not consume it.
bool keywaiting() {
  pc::Regs r;
  r.ax = 0x0100;
  pc::int16(r);
  return !r.zf;
}

// The key wait's mouse translation: centre, forget clicks, then poll.
int mousekey() {
  if (keywaiting()) return 0;
  // 320 / 8 is column 40 and 96 / 8 is row 12. The arrows below therefore need a move of four
  // columns or two rows from here.
  call33(0x04, 0, 320, 96);
  // Reading a press or release counter clears it, which is how earlier clicks are forgotten.
  for (std::uint16_t b = 0; b < 2; ++b) call33(0x05, b);
  for (std::uint16_t b = 0; b < 2; ++b) call33(0x06, b);
  // There is no limit to this loop, so each test must supply a key, a release or enough motion to
  // end it.
  for (;;) {
    if (keywaiting()) return 0;
    // Releases are looked at before the position, so a click counts even when the pointer is far
    // off centre.
    if (call33(0x06, 0).bx != 0) return 10;
    if (call33(0x06, 1).bx != 0) return 27;
    pc::Regs r = call33(0x03);
    int row = r.dx / 8, col = r.cx / 8;
    // Rows go before columns: a move of -9,-5 ends at column 31, row 7 and gives -72, not -75.
    if (row <= 10) return -72;
    if (row >= 14) return -80;
    if (col <= 36) return -75;
    if (col >= 44) return -77;
  }
}

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::script::install();
    pc::script::mousepresent(true);
    pc::Regs r = call33(0x00);
    ASSERT_EQ(r.ax, 0xFFFF);
    ASSERT_EQ(r.bx, 2);
  }
};

TEST_F(Mouse, MotionThresholdsGiveArrows) {
  struct Case { int dcols, drows, code; };
  for (Case c : {Case{0, -2, -72}, Case{0, 2, -80}, Case{-4, 0, -75}, Case{4, 0, -77}, Case{-9, -5, -72}}) {
    pc::script::mousemove(c.dcols, c.drows);
    EXPECT_EQ(mousekey(), c.code) << c.dcols << "," << c.drows;
  }
}

TEST_F(Mouse, SmallMotionGivesNothing) {
  pc::script::mousemove(0, -1);
  pc::script::mousemove(-3, 0);
  // The key ends the wait, as row 11 and column 37 both lie one short of their thresholds.
  pc::script::keys("x");
  EXPECT_EQ(mousekey(), 0);
  pc::Regs r = call33(0x03);
  EXPECT_EQ(r.dx / 8, 11);
  EXPECT_EQ(r.cx / 8, 37);
}

TEST_F(Mouse, RatioScalesRealMotion) {
  call33(0x0F, 0, 16, 4);  // half speed across, double speed down
  pc::script::mousemove(-4, 0);
  pc::script::mousemove(0, 1);
  pc::script::keys("x");
  mousekey();
  pc::Regs r = call33(0x03);
  // Four columns are 32 units, halved to 16; in the next line one row is 8 units, doubled to 16.
  EXPECT_EQ(r.cx, 320 - 16);
  EXPECT_EQ(r.dx, 96 + 16);
}

TEST_F(Mouse, ReleasesGiveEnterAndEscEvenOffCentre) {
  pc::script::mousemove(0, -5);
  pc::script::mousebutton(0, true);
  pc::script::mousebutton(0, false);
  EXPECT_EQ(mousekey(), 10);
  pc::script::mousebutton(1, true);
  pc::script::mousebutton(1, false);
  EXPECT_EQ(mousekey(), 27);
}

TEST_F(Mouse, ClicksBeforeTheWaitAreForgotten) {
  pc::script::mousebutton(0, true);
  pc::script::mousebutton(0, false);
  // Lets the click reach the driver before the wait begins; clicks still pending are counted by
  // the wait, as in the test above.
  pc::script::settle();
  pc::script::mousemove(0, 3);
  EXPECT_EQ(mousekey(), -80);
}

TEST_F(Mouse, CountersCountAndClear) {
  pc::script::mousebutton(0, true);
  pc::script::mousebutton(0, false);
  pc::script::mousebutton(0, true);
  pc::script::settle();
  pc::Regs r = call33(0x05, 0);
  EXPECT_EQ(r.bx, 2);
  // AX holds the buttons now down, one bit each, while BX counts the presses since it was last
  // read.
  EXPECT_EQ(r.ax, 1);  // still down
  EXPECT_EQ(call33(0x05, 0).bx, 0);
  EXPECT_EQ(call33(0x06, 0).bx, 1);
  EXPECT_EQ(call33(0x06, 1).bx, 0);
}

TEST_F(Mouse, PositionIsClampedToTheScreen) {
  call33(0x04, 0, 5000, 5000);
  pc::Regs r = call33(0x03);
  // Coordinates run to 639 and 199, eight units to a cell on 80 columns by 25 rows.
  EXPECT_EQ(r.cx, 639);
  EXPECT_EQ(r.dx, 199);
  pc::script::mousemove(-200, -200);
  pc::script::settle();
  r = call33(0x03);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 0);
}

TEST(MouseAbsent, ResetSaysNone) {
  pc::script::install();
  pc::Regs r = call33(0x00);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, 0);
}

}  // namespace
