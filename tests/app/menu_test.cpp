// The menu driver's keys: letters, the arrows with their wrap, Enter, a
// refused letter, and the highlight kept on the chosen item.
#include "app/menu.h"
#include "app_fixture.h"
#include "keys.h"
#include "term/attrs.h"
#include "term/inputstate.h"
#include "typist.h"

namespace {

// Kept outside the fixture because the menu's handlers are plain functions without access to it;
// SetUp clears both for each test.
std::vector<int> chosen;
int redraws = 0;

void record(int index) { chosen.push_back(index); }
void redraw() { ++redraws; }

// Two digits of row, two of column, the hot letter, then the text: "0524C..." puts its text at row
// 5, column 24, with C as its key. A null pointer ends the list.
const char* const mainitems[] = {"0524CChoose month/year", "0724SSelect database", "0924MMonthly calendar",
                                 "1124TToday's ticklers", nullptr};
// Alpha and Another share both row 5 and the letter A; Beta has row 7 to itself.
const char* const sharing[] = {"0510AAlpha", "0530AAnother", "0710BBeta", nullptr};
const MenuHandler handlers[] = {record, record, record, record};
const char* const helpkeys[] = {"main_1", "main_2", "main_3", nullptr};

class MenuDriver : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    openterminal();
    chosen.clear();
    redraws = 0;
    typist::keys.clear();
  }
  // Runs the menu over the queued keys, then ESC.
  static void run(const char* const* items = mainitems) {
    // The ESC goes behind whatever the test has queued, so the menu returns. A menu that left
    // early would leave keys over and fail the check below.
    typist::type({kw::esc});
    menudriver(ttyattr(3), redraw, items, handlers, helpkeys);
    EXPECT_TRUE(typist::done());
  }
};

}  // namespace

TEST_F(MenuDriver, KeysChooseItems) {
  const struct {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::vector<int> want;
  } cases[] = {
      {"lower-case hot key", {'m'}, {2}},
      {"upper-case hot key", {'T'}, {3}},
      {"Enter on the first item", {kw::enter}, {0}},
      {"Up from the first wraps to the last", {kw::up, kw::enter}, {3}},
      {"Down from the last wraps to the first", {kw::down, kw::down, kw::down, kw::down, kw::enter}, {0}},
      {"Home", {kw::down, kw::down, kw::home, kw::enter}, {0}},
      {"Left and Right stay on a row of one item", {kw::down, kw::right, kw::left, kw::enter}, {1}},
      {"the chosen item stays highlighted", {'s', kw::enter, kw::down, kw::enter}, {1, 1, 2}},
      {"a refused letter changes nothing", {'x', kw::enter}, {0}},
  };
  for (const auto& c : cases) {
    chosen.clear();
    redraws = 0;
    for (std::uint16_t k : c.keys) typist::type({k});
    run();
    EXPECT_EQ(chosen, c.want) << c.name;
    // One redraw more than there are choices: choices 1, 1, 2 make four. Moving the bar or typing
    // a refused letter adds none.
    EXPECT_EQ(redraws, static_cast<int>(c.want.size()) + 1) << c.name;
    EXPECT_EQ(escapeflag, 1) << c.name;
  }
}

TEST_F(MenuDriver, SharedLetterMovesTheBarInstead) {
  // From Alpha the three letters move the bar to Another, Alpha and Another, so Enter chooses 1.
  typist::type({'a', 'a', 'a', kw::enter});
  typist::type({kw::right, kw::enter});  // same row: from Another back to Alpha
  // Down goes item by item, not row by row: Alpha, Another, Beta.
  typist::type({kw::down, kw::down, kw::right, kw::enter});  // Beta is alone on its row
  run(sharing);
  EXPECT_EQ(chosen, (std::vector<int>{1, 0, 2}));
}

std::string complaint;

TEST_F(MenuDriver, RefusedLetterIsComplainedAbout) {
  // The message line as it stands while the next key is awaited.
  idleadd([] {
    // Keeps the first message only, recognised by the question mark after the refused letter, so
    // later changes to row 24 do not replace it.
    if (complaint.empty() && ch(24, 2) == '?') complaint = text(24);
  });
  typist::type({'x'});
  // The count of beeps runs on, so only its rise is compared.
  const int bells = pc::script::beeps();
  run();
  EXPECT_TRUE(chosen.empty());
  EXPECT_GT(pc::script::beeps(), bells);
  const std::string message = complaint;
  EXPECT_EQ(message.substr(0, 2), "x?") << message;
  EXPECT_NE(message.find("C,S,M,T"), std::string::npos) << message;
}

TEST_F(MenuDriver, ItemsAndBar) {
  // Leaves the bar on the third item, row 9, when ESC arrives; that row is then checked for plain
  // colours, including column 40, just past the item's text.
  typist::type({kw::down, kw::down, kw::esc});
  menudriver(ttyattr(3), redraw, mainitems, handlers, helpkeys);
  EXPECT_EQ(text(5, 24, 40), "Choose month/year");
  EXPECT_EQ(text(11, 24, 39), "Today's ticklers");
  EXPECT_EQ(attr(5, 24), ttyattr(13)) << "hot letter";
  EXPECT_EQ(attr(5, 25), ttyattr(3));
  EXPECT_EQ(attr(11, 24), ttyattr(13));
  EXPECT_EQ(attr(11, 25), ttyattr(3));
  EXPECT_EQ(attr(9, 24), ttyattr(13)) << "the bar is gone after ESC";
  EXPECT_EQ(attr(9, 40), ttyattr(3));
}
