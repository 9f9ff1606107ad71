// A reminder file whose index is damaged ends the walk early: said before
// the report, on the message line with a key wait, and kept for its last
// line; contact records that cannot be read are counted, in silence.
#include <gtest/gtest.h>

#include "app/gather.h"
#include "btree/nodeimage.h"
#include "btree/records.h"
#include "keys.h"
#include "tickler_fixture.h"

using namespace tkfix;

namespace {

class GatherDamage : public TicklerTest {
 protected:
  // Three reminders of ALPHA on the 1st, 2nd and 3rd of March.
  void SetUp() override {
    TicklerTest::SetUp();
    Contact c;
    c.person("Ann", "Lee");
    for (int k = 0; k < 3; ++k)
      c.slot(k, stamp(static_cast<DaySerial>(mar1 + k), 9), "day" + std::to_string(k + 1), "", 2);
    writedb("ALPHA", {c});
    writereminders({{stamp(mar1, 9), 2, 0, "ALPHA"}, {stamp(mar1 + 1, 9), 2, 1, "ALPHA"},
                    {stamp(mar1 + 2, 9), 2, 2, "ALPHA"}});
  }
  // The index entry of the second reminder made to name a record past the
  // end of C.rem, as a flipped bit does.
  static void damageindex() {
    const int h = btOpen("C");
    ASSERT_GT(h, 0);
    const int slot = fsys[static_cast<std::size_t>(h - 1)].index[0];
    const RecNo root = static_cast<RecNo>(lioHeader(slot).root);
    NodeImage node;
    ASSERT_EQ(nodLoad(slot, root, node), 0);
    ASSERT_EQ(node.count, 3);
    node.e[1].rec = 0x8002;
    ASSERT_EQ(nodStore(slot, root, node), 0);
    nodRelease();
    ASSERT_EQ(btClose(h), 1);
  }
};

TEST_F(GatherDamage, DamagedIndexIsSaidAndWaitedOnBeforeTheReport) {
  damageindex();
  static std::string message, prompt;
  message.clear();
  idleadd([] {
    if (message.empty() && text(23, 1, 27) == "Press any key to continue: ") {
      message = text(24);
      prompt = text(23);
      pc::script::key(kw::enter);
    }
  });
  const GatherOutcome got = gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(tickcount, 1u) << "the walk ends at the damage";
  EXPECT_TRUE(got.damaged);
  EXPECT_EQ(message.substr(0, message.find_last_not_of(' ') + 1), damagedtext);
  EXPECT_EQ(got.faults(), damagedtext) << "the report's last line names it";
  EXPECT_EQ(text(23), std::string(80, ' ')) << "the prompt goes with the key";
}

// A sound file asks for no key and reports no damage.
TEST_F(GatherDamage, SoundIndexWalksToTheEnd) {
  const GatherOutcome got = gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(tickcount, 3u);
  EXPECT_FALSE(got.damaged);
  EXPECT_EQ(got.faults(), "");
}

// A reminder pointing past the end of the data file is skipped without a
// word on the screen, and counted.
TEST_F(GatherDamage, UnreadableContactIsCountedInSilence) {
  btReset();
  std::remove("C.rem");
  std::remove("C.re0");
  writereminders({{stamp(mar1, 9), 2, 0, "ALPHA"}, {stamp(mar1 + 1, 9), 9, 1, "ALPHA"},
                  {stamp(mar1 + 2, 9), 2, 2, "ALPHA"}});
  const GatherOutcome got = gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(tickcount, 2u);
  EXPECT_EQ(got.unreadable, 1u);
  EXPECT_EQ(got.faults(), "");
  EXPECT_FALSE(got.damaged);
}

}  // namespace
