// The index build stopped from the keyboard through the real terminal: ESC
// during the build shows the question; ESC abandons, Enter goes on.
#include <cstdint>
#include <vector>

#include "app/indexbuild.h"
#include "app_fixture.h"
#include "btree/btree.h"

namespace {

class IndexBuild : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    btReset();
    indexbuildhooks();
    IndexDesc d[] = {{0, 4, 4}, {-1, 0, 0}};
    ASSERT_EQ(btCreate("X", 20, d, 0), 1);
    h = btOpen("X");
    ASSERT_GT(h, 0);
    std::vector<std::uint8_t> r(20);
    for (std::uint8_t i = 1; i <= 30; ++i) {
      r[0] = i;
      r[4] = static_cast<std::uint8_t>(100 - i);  // a second key, in the other order
      ASSERT_EQ(btAdd(h, r.data()), 1);
    }
    openterminal();
  }
  void TearDown() override {
    btClose(h);
    btSetInterruptHooks({});
    AppTest::TearDown();
  }
  int h = 0;
};

TEST_F(IndexBuild, EscThenEscAbandonsTheBuild) {
  pc::script::key(0x011B);  // interrupts the build
  pc::script::key(0x011B);  // answers the question
  EXPECT_EQ(btAddInx(h, 4, 1, 4, nullptr), 0);
  EXPECT_EQ(btSize(h), 30) << "the first index stays as it was";
  EXPECT_EQ(btSelect(h, 1), -1) << "no second index";
}

TEST_F(IndexBuild, EscThenEnterGoesOn) {
  pc::script::key(0x011B);
  pc::script::key(0x1C0D);
  EXPECT_EQ(btAddInx(h, 4, 1, 4, nullptr), 1);
  EXPECT_EQ(btSelect(h, 1), 1);
  EXPECT_EQ(btSize(h), 30);
}

}  // namespace
