// The PC is on before anything asks it: the program's start-up resets the
// mouse and reads the video mode long before it takes the terminal, and
// whichever service it calls first must find a machine powered on, its
// mouse driver loaded. Each case runs in a fresh process (the death-test
// child re-executes the test program), where nothing has touched the PC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "bioscall.h"
#include "pc/bios.h"
#include "pc/memory.h"

namespace {

struct FirstCall {
  const char* what;
  std::function<bool()> holds;
};

TEST(PowerOn, WhicheverServiceComesFirstFindsThePcOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const FirstCall cases[] = {
      {"mouse reset: a driver answers", [] { return bioscall(pc::int33, 0x00).ax == 0xFFFF; }},
      {"video mode: colour text", [] { return (bioscall(pc::int10, 0x0F00).ax & 0xFF) == 3; }},
      {"keyboard ring: head at its start", [] { return pc::peekw(0x0040, 0x001A) == 0x001E; }},
      {"video memory written first is kept when the keyboard is polled",
       [] {
         pc::pokew(0xB800, 0, 0x0741);
         bioscall(pc::int16, 0x0100);
         return pc::peekw(0xB800, 0) == 0x0741;
       }},
      {"the mouse after the video BIOS",
       [] {
         bioscall(pc::int10, 0x0F00);
         return bioscall(pc::int33, 0x00).ax == 0xFFFF;
       }},
  };
  for (const FirstCall& c : cases) {
    EXPECT_EXIT(std::exit(c.holds() ? 0 : 1), ::testing::ExitedWithCode(0), "") << c.what;
  }
}

}  // namespace
