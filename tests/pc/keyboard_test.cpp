// The keyboard BIOS: its ring buffer and how the scripted host feeds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "pc/bios.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/scripted.h"

namespace {

// Checks the keyboard ring in the BIOS data area from both ends. Words enter through kbdpush,
// through the scripted host's queue, or through stuff, which writes the ring directly as a program
// would. They come out through call16, which issues one INT 16h service: 00h takes the next key,
// 01h looks at it without taking it and sets zf when there is none, 02h returns the shift flags.
// The ring and the host are shared state, so tests begin with install.
pc::Regs call16(std::uint8_t ah) {
  pc::Regs r;
  r.ax = pc::Regs::word(ah, 0);
  pc::int16(r);
  return r;
}

// The program's own insertion at the tail (kbdstuff), by the BIOS data area.
void stuff(std::uint16_t word) {
  std::uint16_t head = pc::peekw(0x40, 0x1A), tail = pc::peekw(0x40, 0x1C);
  // Head and tail are offsets in segment 40h, and the slots run from 1Eh to 3Ch. From 3Ch the next
  // would be 3Eh, just past the end, so it wraps to 1Eh.
  std::uint16_t next = tail + 2 == 0x3E ? 0x1E : static_cast<std::uint16_t>(tail + 2);
  // Equal head and tail mean empty, so one of the sixteen slots stays free and a word that would
  // fill it is dropped.
  if (next == head) return;
  pc::pokew(0x40, tail, word);
  pc::pokew(0x40, 0x1C, next);
}

TEST(KeyboardRing, HoldsFifteenWordsAndDropsTheSixteenth) {
  pc::script::install();
  for (std::uint16_t i = 0; i < 15; ++i) EXPECT_TRUE(pc::detail::kbdpush(static_cast<std::uint16_t>(0x1E61 + i)));
  EXPECT_FALSE(pc::detail::kbdpush(0x011B));
  for (std::uint16_t i = 0; i < 15; ++i) EXPECT_EQ(call16(0x00).ax, 0x1E61 + i);
  EXPECT_TRUE(call16(0x01).zf);
}

TEST(KeyboardRing, WrapsAroundAndSharesTheRingWithTheProgram) {
  pc::script::install();
  // Forty rounds of two words push 80 through 16 slots, so the ring wraps several times with both
  // writers taking turns.
  for (int round = 0; round < 40; ++round) {
    stuff(0x011B);
    pc::detail::kbdpush(0x4400);
    pc::Regs r = call16(0x01);
    EXPECT_FALSE(r.zf);
    EXPECT_EQ(r.ax, 0x011B);
    EXPECT_EQ(call16(0x00).ax, 0x011B);
    EXPECT_EQ(call16(0x00).ax, 0x4400);
  }
  // Full by the program's rule: tail 3Ch with head 1Eh.
  pc::pokew(0x40, 0x1A, 0x1E);
  pc::pokew(0x40, 0x1C, 0x3C);
  EXPECT_FALSE(pc::detail::kbdpush(0x1C0D));
}

TEST(KeyboardRing, HeadOrTailOutsideTheRingIsNotFollowed) {
  pc::script::install();
  // Neither value lies within the ring, yet the push must succeed and the same word come back.
  pc::pokew(0x40, 0x1A, 0x1234);
  pc::pokew(0x40, 0x1C, 0xFFFF);
  EXPECT_TRUE(pc::detail::kbdpush(0x3920));
  EXPECT_EQ(call16(0x00).ax, 0x3920);
}

TEST(ScriptedKeys, TextTakesUsScanCodes) {
  pc::script::install();
  pc::script::keys("qM1 0\r\x1b\t\n");
  // The high byte is the scan code and the low byte the character: M is 32h with 4Dh. The line
  // feed comes as Ctrl-J, 240Ah.
  std::uint16_t expected[] = {0x1071, 0x324D, 0x0231, 0x3920, 0x0B30, 0x1C0D, 0x011B, 0x0F09, 0x240A};
  EXPECT_EQ(pc::script::pendingkeys(), std::size(expected));
  for (std::uint16_t word : expected) EXPECT_EQ(call16(0x00).ax, word);
  EXPECT_EQ(pc::script::pendingkeys(), 0u);
}

TEST(ScriptedKeys, StatusSeesAQueuedKeyAtOnce) {
  pc::script::install();
  pc::script::key(0x1000);
  pc::Regs r = call16(0x01);
  EXPECT_FALSE(r.zf);
  EXPECT_EQ(r.ax, 0x1000);
  EXPECT_EQ(call16(0x00).ax, 0x1000);
}

TEST(ScriptedKeys, AltFlagAndTicks) {
  pc::script::install();
  pc::script::altdown(true);
  EXPECT_EQ(call16(0x02).al() & 0x08, 0x08);
  EXPECT_EQ(pc::peekb(0x40, 0x17) & 0x08, 0x08);
  pc::script::altdown(false);
  EXPECT_EQ(call16(0x02).al() & 0x08, 0);
  pc::script::advanceticks(5);
  EXPECT_EQ(pc::peekw(0x40, 0x6C), 5);
  // 40h:6Ch and 0:46Ch are the same byte of memory, since 40h * 16 + 6Ch = 46Ch.
  EXPECT_EQ(pc::peekw(0, 0x46C), 5);
}

TEST(ScriptedKeys, AWaitOnTheTickCountEnds) {
  pc::script::install();
  std::uint16_t start = pc::peekw(0x40, 0x6C);
  // The empty body means the count has to move while it is being read. The 16-bit cast keeps the
  // difference right over a wrap: from FFFFh to 0001h is 2.
  while (static_cast<std::uint16_t>(pc::peekw(0x40, 0x6C) - start) < 2) {
  }
  SUCCEED();
}

TEST(ScriptedKeysDeathTest, WaitingWithNothingQueuedFailsClearly) {
  EXPECT_DEATH(
      {
        pc::script::install();
        call16(0x00);
      },
      "waits for a key but none is queued");
  EXPECT_DEATH(
      {
        pc::script::install();
        for (;;) call16(0x01);
      },
      "polls for a key but none is queued");
}

}  // namespace

namespace {

// A host that only records how long each status call was allowed to wait.
class WaitRecorder : public host::Host {
 public:
  explicit WaitRecorder(std::vector<host::Wait>& log) : log_(log) {}
  bool update(const host::Screen&) override { return false; }
  void poll(host::Wait wait) override { log_.push_back(wait); }
  void bell() override {}
  // A clock that stands still, so no ticks pass between the polls.
  std::uint32_t ticks() override { return 0; }
  int rows() const override { return 25; }
  int cols() const override { return 80; }
  bool scripted() const override { return false; }

 private:
  // A reference, because the host is handed over to sethost while the test goes on reading the
  // log.
  std::vector<host::Wait>& log_;
};

}  // namespace

TEST(KeyboardIdle, OnlyALongRunOfEmptyPollsMayWait) {
  pc::script::install();
  std::vector<host::Wait> waits;
  pc::detail::sethost(std::make_unique<WaitRecorder>(waits));
  // A flush on the BIOS path asks once per row of a 50-row screen: never idle.
  for (int row = 0; row < 50; ++row) call16(0x01);
  EXPECT_EQ(std::count(waits.begin(), waits.end(), host::Wait::idle), 0);
  // A key wait that goes on polling is idle and may wait.
  for (int poll = 0; poll < 100; ++poll) call16(0x01);
  EXPECT_GT(std::count(waits.begin(), waits.end(), host::Wait::idle), 0);
  // Input resets the run.
  pc::detail::kbdpush(0x1E61);
  call16(0x01);
  call16(0x00);
  // Drops the idle waits already logged, so the count below covers only the fifty polls after the
  // key.
  waits.clear();
  for (int row = 0; row < 50; ++row) call16(0x01);
  EXPECT_EQ(std::count(waits.begin(), waits.end(), host::Wait::idle), 0);
  // Installs the scripted host again before waits, which the recorder refers to, goes out of
  // scope.
  pc::script::install();
}
