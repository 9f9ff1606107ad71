// A finished screen reaches the terminal without an input wait, at most
// once a timer tick; what a skipped frame held goes out at the next input
// wait. The scripted host keeps what its terminal was sent; its clock moves
// only when the test moves it.
#include <gtest/gtest.h>

#include "bioscall.h"
#include "pc/host.h"
#include "pc/memory.h"
#include "pc/scripted.h"

namespace {

void show(const char* text) {
  for (std::uint16_t i = 0; text[i] != 0; ++i)
    pc::pokew(0xB800, static_cast<std::uint16_t>(i * 2), static_cast<std::uint16_t>(0x0700 | text[i]));
}

std::string sent() { return pc::script::terminalrow(1).substr(0, 5); }

TEST(Frames, AFrameReachesTheTerminalAtMostOnceATick) {
  pc::script::install();
  show("one  ");
  pc::hostframe();
  EXPECT_EQ(sent(), "one  ");
  show("two  ");
  pc::hostframe();  // the same tick: left for later
  EXPECT_EQ(sent(), "one  ");
  pc::script::advanceticks(1);
  show("three");
  pc::hostframe();
  EXPECT_EQ(sent(), "three");
}

TEST(Frames, TheScreenLeftUnsentGoesOutAtTheNextInputWait) {
  pc::script::install();
  show("one  ");
  pc::hostframe();
  show("last ");
  pc::hostframe();
  EXPECT_EQ(sent(), "one  ");
  bioscall(pc::int16, 0x0100);  // keyboard status, as every key wait polls
  EXPECT_EQ(sent(), "last ");
}

}  // namespace
