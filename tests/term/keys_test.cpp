// The key wait: key codes, hot keys, idle callbacks, the Alt watcher, the
// mouse, the BIOS keyboard ring and NOPOLL.
#include <deque>
#include <filesystem>
#include <vector>

#include "pc/scripted.h"
#include "term/hotkeys.h"
#include "term/inputstate.h"
#include "term/keys.h"
#include "term/mouse.h"
#include "term_fixture.h"

namespace {

// Feeds scripted BIOS words and mouse events to the key wait and checks what it returns and which
// callbacks it ran. Handlers and idle callbacks are plain functions without a context argument, so
// they report through static members, which SetUp empties because they outlive a test.
class Keys : public Term {
 protected:
  void SetUp() override {
    Term::SetUp();
    open();
    calls.clear();
    arrivals.clear();
  }
  static inline std::vector<int> calls;
  // Each N makes a separate function with its own address, which lets the tests tell table entries
  // apart and read the order of calls from the numbers.
  template <int N>
  static std::int16_t handler() {
    calls.push_back(N);
    return 1;
  }
  template <int N>
  static void idle() {
    calls.push_back(N);
  }
  // A key that arrives while the program waits: queued by an idle
  // callback, so the wait has polled and run its callbacks first.
  static inline std::deque<std::uint16_t> arrivals;
  // Delivers one key per pass and does nothing once the queue is empty, so several queued keys are
  // spread over several passes.
  static void arrive() {
    if (arrivals.empty()) return;
    pc::script::key(arrivals.front());
    arrivals.pop_front();
  }
  // May be called repeatedly: idleadd refuses a callback that is already registered, while the
  // word still joins the queue.
  static void latekey(std::uint16_t word) {
    idleadd(arrive);
    arrivals.push_back(word);
  }
};

struct Code {
  std::uint16_t word;
  KeyCode code;
};

// The low byte is the character and the high byte the scan code. A nonzero character is returned
// itself, with 13 turned into 10; otherwise the result is the negated scan code, so 0x3B00 gives
// -59. 0xE0 must stay positive, and a word of 0 gives 0.
TEST_F(Keys, BiosWordsBecomeKeyCodes) {
  for (Code c : {Code{0x1C0D, 10}, Code{0x240A, 10}, Code{0x011B, 27}, Code{0x3920, 32},
                 Code{0x3B00, -59}, Code{0x4400, -68}, Code{0x1000, -16}, Code{0x4800, -72},
                 Code{0x5000, -80}, Code{0x4B00, -75}, Code{0x4D00, -77}, Code{0x0F00, -15},
                 Code{0x1071, 'q'}, Code{0x0000, 0}, Code{0x00E0, 0xE0}}) {
    pc::script::key(c.word);
    EXPECT_EQ(getkey(), c.code) << std::hex << c.word;
  }
}

TEST_F(Keys, TheHotKeyTableHoldsThirtyKeysFirstHandlerKept) {
  // F1 and F2 are registered by ttyopen.
  for (int k = 0; k < HotKeyMax - 2; ++k) EXPECT_EQ(keyhook(static_cast<KeyCode>(-100 - k), handler<0>), 1) << k;
  // The two keys from ttyopen and the loop have filled the table, so a new key is refused and has
  // no handler.
  EXPECT_EQ(keyhook(-200, handler<0>), 0);
  EXPECT_EQ(keyhandler(-200), nullptr);
  EXPECT_EQ(keyhook(-100, handler<1>), 0);
  EXPECT_EQ(keyhandler(-100), handler<0>);
  // Unhooking returns the old handler and frees its place, which -200 takes below.
  EXPECT_EQ(keyunhook(-100), handler<0>);
  EXPECT_EQ(keyunhook(-100), nullptr);
  EXPECT_EQ(keyhook(-200, handler<2>), 1);
  EXPECT_EQ(keyhandler(-101), handler<0>) << "later entries moved up";
  EXPECT_EQ(keyhook(-201, nullptr), 0);
}

TEST_F(Keys, TheIdleTableHoldsFiveCallbacksOnce) {
  // The clock is registered by ttyopen.
  EXPECT_EQ(idleadd(idle<1>), 1);
  EXPECT_EQ(idleadd(idle<1>), 0);
  EXPECT_EQ(idleadd(idle<2>), 1);
  EXPECT_EQ(idleadd(idle<3>), 1);
  EXPECT_EQ(idleadd(idle<4>), 1);
  // The clock and callbacks 1 to 4 occupy the five places.
  EXPECT_EQ(idleadd(idle<5>), 0);
  EXPECT_EQ(idledel(idle<2>), 1);
  // Removing a callback that is no longer there also reports 1.
  EXPECT_EQ(idledel(idle<2>), 1);
  EXPECT_EQ(idleadd(idle<5>), 1);
  idlerun();
  // The callbacks run in table order, with the removed one closed up and the new one last.
  EXPECT_EQ(calls, (std::vector<int>{1, 3, 4, 5}));
}

TEST_F(Keys, HotKeysRunInsideTtygetkeyAndAreNeverSeen) {
  keyhook(-16, handler<7>);
  ttymove(9, 9);
  // Set beforehand so that the reset after the handler can be seen.
  escapeflag = 1;
  pc::script::key(0x1000);
  pc::script::key(0x1E61);
  EXPECT_EQ(ttygetkey(), 'a');
  EXPECT_EQ(calls, std::vector<int>{7});
  EXPECT_EQ(escapeflag, 0) << "fieldreset after the handler";
  EXPECT_EQ(ttyrow(), 9);
  // The same word read through getkey comes back as a code, and the handler count stays at one.
  pc::script::key(0x1000);
  EXPECT_EQ(getkey(), -16) << "getkey knows no hot keys";
  EXPECT_EQ(calls.size(), 1u);
}

std::vector<TtyPos> helpcalls;

// Notes the position at the moment of the call and then moves it by writing, so the test can see
// that ttygetkey puts it back.
void fakehelp() {
  helpcalls.push_back(ttygetpos());
  ttyputsat(1, 1, 7, "HELP");
}

TEST_F(Keys, F1ShowsHelpWhenTheInputLayerSetItAndIsSwallowedOtherwise) {
  // With no help function set, F1 is dropped and the wait goes on to Enter.
  pc::script::key(0x3B00);
  pc::script::key(0x1C0D);
  EXPECT_EQ(ttygetkey(), 10);
  ttysethelp(fakehelp);
  helpcalls.clear();
  ttymove(12, 34);
  pc::script::key(0x3B00);
  pc::script::key(0x1C0D);
  EXPECT_EQ(ttygetkey(), 10);
  ASSERT_EQ(helpcalls.size(), 1u);
  EXPECT_EQ(ttyrow(), 12);
  EXPECT_EQ(ttycol(), 34);
  EXPECT_EQ(pc::script::displayrow(1).substr(0, 4), "HELP") << "flushed after the help";
}

TEST_F(Keys, F2SavesTheScreen) {
  ttyputsat(1, 1, 7, "saved text");
  // F2 is handled inside ttygetkey; Esc is there to end the wait.
  pc::script::key(0x3C00);
  pc::script::key(0x011B);
  EXPECT_EQ(ttygetkey(), 27);
  EXPECT_TRUE(std::filesystem::exists("screen.sav"));
  EXPECT_EQ(pc::script::displayrow(24).substr(0, 27), "screen placed in screen.sav");
}

std::vector<int> altcalls;
void watcher(std::int16_t down) { altcalls.push_back(down); }

TEST_F(Keys, TheAltWatcherHearsAltGoDownWhileTheProgramPolls) {
  altcalls.clear();
  EXPECT_EQ(altwatch(watcher), 1);
  pc::script::altdown(true);
  // The key has to come late: the watcher is called from the polling loop, so at least one pass
  // must see Alt down.
  latekey(0x1E61);
  EXPECT_EQ(getkey(), 'a');
  EXPECT_EQ(altcalls, std::vector<int>{1});
  pc::script::altdown(false);
  latekey(0x1E61);
  EXPECT_EQ(getkey(), 'a');
  EXPECT_EQ(altcalls, std::vector<int>{1}) << "each wait starts with Alt up";
  // A null watcher switches the reports off, and the count stays at 1 although Alt is down.
  altwatch(nullptr);
  pc::script::altdown(true);
  latekey(0x1E61);
  EXPECT_EQ(getkey(), 'a');
  EXPECT_EQ(altcalls.size(), 1u);
}

// Alt goes up during the first pass; a key comes in the second.
void altupthenkey() {
  // The count is kept between calls, which puts the release and the key into different passes;
  // later passes do nothing.
  static int pass = 0;
  if (++pass == 1) pc::script::altdown(false);
  else if (pass == 2) pc::script::key(0x1E61);
}

TEST_F(Keys, TheAltWatcherHearsAltGoUpAgainInTheSameWait) {
  altcalls.clear();
  altwatch(watcher);
  pc::script::altdown(true);
  idleadd(altupthenkey);
  EXPECT_EQ(getkey(), 'a');
  // One wait reports both changes, in order.
  EXPECT_EQ(altcalls, (std::vector<int>{1, 0}));
}

TEST_F(Keys, IdleCallbacksRunWhileWaitingAndOnceMoreBeforeTheRead) {
  idleadd(idle<1>);
  pc::script::key(0x1E61);
  EXPECT_EQ(getkey(), 'a');
  EXPECT_EQ(calls.size(), 1u) << "a key already there: one pass";
  calls.clear();
  latekey(0x1E61);
  EXPECT_EQ(getkey(), 'a');
  // One pass queues the key and another runs before the read, so the callback is counted at least
  // twice.
  EXPECT_GE(calls.size(), 2u);
}

TEST_F(Keys, WithNopollTheIdleCallbacksAndTheClockRunOncePerWait) {
  setenv("NOPOLL", "", 1);
  idleadd(idle<1>);
  // Three keys for three waits: each wait makes one pass, in which one key arrives and idle<1> is
  // counted once.
  for (int i = 0; i < 3; ++i) latekey(0x1E61);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(getkey(), 'a');
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Keys, KbdstuffAppendsToTheRingAndDropsWhenItIsFull) {
  kbdstuff(0x001B);
  kbdstuff(0x4400);
  EXPECT_EQ(getkey(), 27);
  EXPECT_EQ(getkey(), -68);
  // The ring has 16 words, but one stays free so that a full ring differs from an empty one; 15
  // keys fit, 'a' to 'o'.
  for (int i = 0; i < 15; ++i) kbdstuff(static_cast<std::uint16_t>(0x1E61 + i));
  kbdstuff(0x011B);  // 16th: no room
  for (int i = 0; i < 15; ++i) EXPECT_EQ(getkey(), 'a' + i);
  EXPECT_EQ(inputready(), 0);
}

// In the BIOS data area, 0x1A holds the head, 0x1C the tail, and the ring runs from 0x1E to 0x3D.
// A tail at 0x3C would advance to 0x1E; if the head is there the ring is full, and the word is
// dropped with the tail unmoved.
TEST_F(Keys, KbdstuffWrapsTheTail) {
  // Head at the start, tail at the last word: full.
  pc::pokew(0x40, 0x1A, 0x1E);
  pc::pokew(0x40, 0x1C, 0x3C);
  kbdstuff(0x011B);
  EXPECT_EQ(pc::peekw(0x40, 0x1C), 0x3C);
  // Head one word on: the last word takes it and the tail wraps.
  pc::pokew(0x40, 0x1A, 0x20);
  kbdstuff(0x011B);
  EXPECT_EQ(pc::peekw(0x40, 0x3C), 0x011B);
  EXPECT_EQ(pc::peekw(0x40, 0x1C), 0x1E);
}

TEST_F(Keys, InputreadyReportsTheWaitingWord) {
  EXPECT_EQ(inputready(), 0);
  pc::script::key(0x3B00);
  EXPECT_EQ(inputready(), 0x3B00);
  // Neither query takes the word out, so getkey still returns it.
  EXPECT_EQ(keywaiting(), 0x3B00);
  EXPECT_EQ(getkey(), -59);
  pc::script::key(0x0000);
  // 0 already means that nothing waits, so a waiting word of 0 is reported as -1.
  EXPECT_EQ(inputready(), -1);
  EXPECT_EQ(getkey(), 0);
}

// Press and release together, so that no button stays down for the next event.
void click(int button) {
  pc::script::mousebutton(button, true);
  pc::script::mousebutton(button, false);
}

class Mouse : public Keys {
 protected:
  // The driver has to be present before mouseinit looks for it.
  void SetUp() override {
    Keys::SetUp();
    pc::script::mousepresent(true);
    ASSERT_NE(mouseinit(), 0);
    ASSERT_TRUE(mousepresent());
  }
};

struct Motion {
  int dcols, drows;
  KeyCode code;  // 'k': nothing, the key queued behind arrives
};

// An arrow needs a distance of at least 2 rows or 4 columns, and rows are tested first: (-10, -5)
// gives up, not left. Distances do not add up over waits, since one row up after two rows up gives
// nothing.
TEST_F(Mouse, MovingFromTheCentreGivesArrowsBeyondTheThresholds) {
  for (Motion m : {Motion{0, -2, -72}, Motion{0, -1, 'k'}, Motion{0, 2, -80}, Motion{0, 1, 'k'},
                   Motion{-4, 0, -75}, Motion{-3, 0, 'k'}, Motion{4, 0, -77}, Motion{3, 0, 'k'},
                   Motion{-10, -5, -72}, Motion{10, 5, -80}, Motion{-3, -1, 'k'}}) {
    pc::script::mousemove(m.dcols, m.drows);
    if (m.code == 'k') latekey(0x256B);  // the pointer is looked at before the key comes
    EXPECT_EQ(getkey(), m.code) << m.dcols << "," << m.drows;
  }
}

TEST_F(Mouse, ButtonsGiveEnterAndEsc) {
  click(0);
  EXPECT_EQ(getkey(), 10);
  click(1);
  EXPECT_EQ(getkey(), 27);
}

TEST_F(Mouse, AKeyComesBeforeTheMouse) {
  pc::script::key(0x1E61);
  // Five rows up would give an arrow if the key did not come first.
  pc::script::mousemove(0, -5);
  EXPECT_EQ(getkey(), 'a');
}

TEST_F(Mouse, TheButtonIsTestedBeforeThePosition) {
  pc::script::mousemove(-10, -5);
  click(0);
  EXPECT_EQ(getkey(), 10);
}

TEST_F(Mouse, ClicksMadeBeforeTheWaitAreForgotten) {
  click(0);
  click(1);
  // Three rows are beyond the threshold, yet this earlier movement is dropped along with the
  // clicks.
  pc::script::mousemove(0, -3);
  pc::script::settle();
  latekey(0x256B);
  EXPECT_EQ(getkey(), 'k');
}

TEST_F(Mouse, InputreadyConsumesAClick) {
  click(0);
  pc::script::settle();
  // Button 0 is reported as 32 here, while getkey turns it into 10. Unlike a waiting key, the
  // click is used up by the query.
  EXPECT_EQ(inputready(), 32);
  EXPECT_EQ(inputready(), 0);
  click(1);
  pc::script::settle();
  EXPECT_EQ(inputready(), 27);
  EXPECT_EQ(inputready(), 0);
}

TEST_F(Keys, NoMouseDriverMeansNoMouse) {
  // Runs on Keys and not on Mouse, so no driver has been scripted.
  EXPECT_EQ(mouseinit(), 0);
  EXPECT_FALSE(mousepresent());
}

}  // namespace
