// The operator's pause and stop between report lines.
#include "report/pause.h"

#include "report/report_fixture.h"
#include "term/regions.h"

namespace {

using namespace word;

TEST_F(Report, DopauseWithoutAKeyDoesNotWait) {
  EXPECT_EQ(dopause(), 0);
  EXPECT_EQ(escapeflag, 0);
}

// One call drains the whole queue, so keys typed ahead do not linger to answer a later question.
TEST_F(Report, DopauseDiscardsOtherKeys) {
  press(typed("qx") + Keys{enter});
  EXPECT_EQ(dopause(), 0);
  EXPECT_EQ(pc::script::pendingkeys(), 0u);
}

// The q ahead of ESC is thrown away and does not hide it. From then on escapeflag alone makes
// dopause return 1, until the flag is cleared by hand as done here.
TEST_F(Report, DopauseEscStopsAndKeepsStopping) {
  press(typed("q") + Keys{esc});
  EXPECT_EQ(dopause(), 1);
  EXPECT_EQ(escapeflag, 1);
  EXPECT_EQ(dopause(), 1);  // no key needed now
  escapeflag = 0;
  EXPECT_EQ(dopause(), 0);
}

struct PauseCase {
  const char* name;
  std::uint16_t key;
  // Expected both as dopause's return value and as escapeflag afterwards.
  int result;
};

class Pause : public Report, public ::testing::WithParamInterface<PauseCase> {};

// A pause replaces the message already on row 24 and leaves the row empty afterwards; the earlier
// text is not put back. It also clears rptnonstop.
TEST_P(Pause, SpaceWaitsForAKey) {
  rptnonstop = 1;
  ttymessage(ttyattr(11), "Printing - somebody");
  press(typed(" "));
  then([] {
    EXPECT_EQ(message(), std::string(pausetext) + ".");
    EXPECT_EQ(attr(24, 1), ttyattr(11));
    EXPECT_EQ(ch(24, 51), '.');
    // The closing dot has its own attribute, 3, while the text before it is drawn in 11.
    EXPECT_EQ(attr(24, 51), ttyattr(3));
    EXPECT_STREQ(helptopic, "dopause");
    press(Keys{GetParam().key});
  });
  EXPECT_EQ(dopause(), GetParam().result);
  EXPECT_EQ(escapeflag, GetParam().result);
  EXPECT_EQ(rptnonstop, 0);
  EXPECT_EQ(message(), "");
}

// A second space just resumes; it does not start another pause.
INSTANTIATE_TEST_SUITE_P(Keys, Pause,
                         ::testing::Values(PauseCase{"Esc", esc, 1}, PauseCase{"Enter", enter, 0},
                                           PauseCase{"Letter", 0x1071, 0},
                                           PauseCase{"Space", 0x3920, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// The keyboard is polled before b goes out, so b and c are both dropped. The stop line takes their
// place and the page still gets its form feed.
TEST_F(Report, EscBetweenLinesStopsTheDevicePage) {
  printerreport(oneliner, 80, 60, 58);
  rptputs("a\n");
  press(Keys{esc});
  rptputs("b\nc\n");
  rptfinish();
  EXPECT_EQ(printed(), "H\na\n**** REPORT STOPPED BY OPERATOR ****\n\f");
  EXPECT_EQ(escapeflag, 1);  // the caller sees the stop
}

// The poll comes ahead of the header too. With nothing on the page, there is no stop line and no
// form feed either.
TEST_F(Report, EscBeforeTheFirstLinePrintsNothing) {
  printerreport(oneliner, 80, 60, 58);
  press(Keys{esc});
  rptputs("a\nb\n");
  rptfinish();
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(escapeflag, 1);
}

// The unfinished b was still held back when the ESC came, so it is lost and the stop line follows
// a directly.
TEST_F(Report, EscCaughtEndingTheLastLineStillStops) {
  printerreport(nullptr, 80, 60, 58);
  rptputs("a\nb");
  press(Keys{esc});
  rptfinish();  // its page end ends "b": that poll sees the ESC
  EXPECT_EQ(printed(), "a\n**** REPORT STOPPED BY OPERATOR ****\n\f");
  EXPECT_EQ(escapeflag, 1);
}

// The report is not finished here, so no stop line appears: rptpage sees the ESC and sends
// nothing.
TEST_F(Report, EscAtThePageEndDropsTheFormFeed) {
  printerreport(nullptr, 80, 60, 58);
  rptputs("a\n");
  press(Keys{esc});
  rptpage();
  EXPECT_EQ(printed(), "a\n");
  EXPECT_EQ(escapeflag, 1);
}

TEST_F(Report, PauseBetweenDeviceLinesThenGoOn) {
  printerreport(nullptr, 80, 60, 58);
  rptputs("a\n");
  // The space must be waiting before rptputs, whose poll finds it and pauses ahead of b.
  press(typed(" "));
  then([] {
    EXPECT_EQ(printed(), "a\n");  // waiting before the next line
    EXPECT_EQ(message(), std::string(pausetext) + ".");
    press(Keys{enter});
  });
  rptputs("b\n");
  rptfinish();
  EXPECT_EQ(printed(), "a\nb\n\f");
  EXPECT_EQ(escapeflag, 0);
}

}  // namespace
