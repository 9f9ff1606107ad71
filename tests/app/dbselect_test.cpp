// The database selection screen with 1, 20 and 80 databases: the columns,
// the flags, "<All>", the moves and ESC.
#include <cstdio>

#include "app/dbselect.h"
#include "app_fixture.h"
#include "keys.h"
#include "term/attrs.h"
#include "typist.h"

namespace {

std::vector<std::string> questions;  // the prompt row at every key wait

void notequestion() {
  std::string q = AppTest::text(23, 1, 40);
  q.resize(q.find("? ") + 2);
  if (questions.empty() || questions.back() != q) questions.push_back(q);
}

class DbSelect : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    openterminal();
    typist::keys.clear();
    questions.clear();
    idleadd(notequestion);
  }
  static void databases(int n) {
    for (int i = 1; i <= n; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "DB%02d.dt", i);
      writefile(name, {});
    }
  }
  static int run(std::initializer_list<std::uint16_t> keys) {
    typist::type(keys);
    const int changed = dbselect();
    EXPECT_TRUE(typist::done());
    return changed;
  }
  static std::string question(const char* name) {
    std::string q = std::string("Include database ") + name;
    q.resize(26, ' ');
    return q + "? ";
  }
};

}  // namespace

TEST_F(DbSelect, OneDatabaseAndEscAtOnce) {
  databases(1);
  EXPECT_EQ(run({kw::esc}), 0);
  EXPECT_EQ(dbcount, 2);
  EXPECT_STREQ(dblist[0], "0404<All>    ");
  EXPECT_STREQ(dblist[1], "0504DB01     ");
  EXPECT_EQ(text(1, 1, 18), "DATABASE SELECTION");
  EXPECT_EQ(text(4, 4, 15), "<All>    no ");
  EXPECT_EQ(text(5, 4, 15), "DB01     no ");
  EXPECT_EQ(attr(5, 4), ttyattr(10));
  EXPECT_EQ(attr(5, 13), ttyattr(14));
  EXPECT_EQ(attr(4, 13), ttyattr(14)) << "the bar is removed";
  EXPECT_EQ(questions.front().substr(0, 23), "Include ALL databases? ");
  EXPECT_EQ(dbselcount(), 0);
}

TEST_F(DbSelect, TwentyDatabasesFillTwoColumns) {
  databases(20);
  run({kw::esc});
  EXPECT_EQ(dbcount, 21);
  EXPECT_EQ(text(5, 4, 7), "DB01");
  EXPECT_EQ(text(19, 4, 7), "DB15");
  EXPECT_EQ(text(4, 19, 22), "DB16");
  EXPECT_EQ(text(8, 19, 22), "DB20");
  EXPECT_EQ(text(9, 19, 30), std::string(12, ' '));
  EXPECT_EQ(text(8, 28, 30), "no ");
}

TEST_F(DbSelect, EightyFilesListSeventyNine) {
  databases(80);
  run({kw::esc});
  EXPECT_EQ(dbcount, 80);
  EXPECT_STREQ(dblist[79], "1964DB79     ");
  EXPECT_EQ(text(4, 64, 67), "DB64");
  EXPECT_EQ(text(19, 64, 75), "DB79     no ");
}

std::string lastcolumnbox;  // rows 3 to 6 while DB64 in the last column is asked about

TEST_F(DbSelect, QuestionBoxOfTheLastColumnStaysOnTheScreen) {
  databases(80);
  idleadd([] {
    if (lastcolumnbox.empty() && text(23, 1, 21) == "Include database DB64")
      for (int row = 3; row <= 6; ++row) lastcolumnbox += text(row, 50, 80) + "|";
  });
  // Right four times along row 4, from <All> to DB64 in column 64.
  run({kw::right, kw::right, kw::right, kw::right, 'y', kw::esc});
  ASSERT_FALSE(lastcolumnbox.empty());
  EXPECT_NE(lastcolumnbox.find(" No  "), std::string::npos) << lastcolumnbox;
  EXPECT_NE(lastcolumnbox.find(" Yes "), std::string::npos) << lastcolumnbox;
  EXPECT_NE(lastcolumnbox.find("DB64     no "), std::string::npos) << "the entry itself stays in view";
  EXPECT_EQ(dbselected[64], 1);
  EXPECT_EQ(text(4, 64, 75), "DB64     yes");
}

TEST_F(DbSelect, YesOnAllSelectsEveryDatabase) {
  databases(3);
  EXPECT_EQ(run({'y', kw::esc}), 1);
  EXPECT_EQ(dbselcount(), 3);
  for (int row = 4; row <= 7; ++row) EXPECT_EQ(text(row, 13, 15), "yes") << row;
  EXPECT_EQ(questions.back(), question("DB01")) << "Enter moved on to the next entry";
}

TEST_F(DbSelect, AnswersMovesAndKeptFlags) {
  databases(20);
  // No for <All> and DB01, Yes for DB02, then Right from DB03 (row 7) to
  // DB19 on the same row of the second column.
  run({'n', 'n', 'y', kw::right, kw::esc});
  EXPECT_EQ(dbselected[1], 0);
  EXPECT_EQ(dbselected[2], 1);
  EXPECT_EQ(dbselcount(), 1);
  EXPECT_EQ(text(6, 13, 15), "yes");
  ASSERT_GE(questions.size(), 4u);
  EXPECT_EQ(questions.back(), question("DB19"));
  // The flags belong to the positions and stay for the next visit. Right
  // from <All> to DB16 on row 4, Left back to <All>, Left again: nothing
  // earlier on row 4, so the previous entry, the last.
  questions.clear();
  EXPECT_EQ(run({kw::right, kw::left, kw::left, kw::esc}), 0);
  EXPECT_EQ(dbselcount(), 1);
  EXPECT_EQ(text(6, 13, 15), "yes");
  std::vector<std::string> want = {"Include ALL databases? ", question("DB16"), "Include ALL databases? ",
                                   question("DB20")};
  EXPECT_EQ(questions, want);
}

TEST_F(DbSelect, NoDatabaseFound) {
  EXPECT_EQ(run({kw::enter}), 0);
  EXPECT_EQ(dbcount, -1);
  EXPECT_EQ(dbselcount(), 0);
  EXPECT_EQ(text(1, 1, 18), "DATABASE SELECTION");
  EXPECT_EQ(text(24, 1, 49), "No databases (*.dt files) found in this directory");
}
