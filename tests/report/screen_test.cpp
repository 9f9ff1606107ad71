// Report pages on the screen: the page prompt, non-stop paging, the stop,
// the header per page and the tall screen.
#include "report/pageprompt.h"
#include "report/tallscreen.h"

#include <filesystem>

#include "report/report_fixture.h"
#include "term/video.h"

namespace {

using namespace word;

// The prompt starts in column 1, which puts the E of ESC in column 32 and the N in column 45; the
// attribute checks below depend on those columns.
const std::string prompttext =
    "Press a key for the next page, ESC to stop, N for Nonstop: ";

void lines(int from, int to) {
  for (int i = from; i <= to; ++i) rptprintf("line %d\n", i);
}

// Pads with empty lines up to rowcount, so a comparison also proves that the rows below the text
// are blank. For example, expectedrows(22, 30, 23) gives 9 text lines and 14 empty ones.
std::string expectedrows(int from, int to, int rowcount) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "line " + std::to_string(i) + "\n";
  for (int i = to - from + 1; i < rowcount; ++i) s += "\n";
  return s;
}

TEST_F(Report, ScreenPromptsAfterTheBodyRows) {
  screenreport();
  EXPECT_EQ(rptbody, 21);
  // The stage must be queued before lines runs, because the wait for a key happens inside the
  // printing, once 21 rows are full.
  then([] {
    EXPECT_EQ(rows(1, 21), expectedrows(1, 21, 21));
    EXPECT_EQ(text(23, 1, static_cast<int>(prompttext.size())), prompttext);
    EXPECT_EQ(attr(23, 1), ttyattr(10));
    EXPECT_EQ(attr(23, 32), ttyattr(13));  // "ESC "
    EXPECT_EQ(attr(23, 45), ttyattr(13));  // "N "
    EXPECT_EQ(attr(23, 80), ttyattr(10));
    EXPECT_EQ(attr(1, 1), ttyattr(3));
    press(Keys{enter});
  });
  lines(1, 30);
  rptfinish();
  ttyflush();
  EXPECT_EQ(rows(1, 23), expectedrows(22, 30, 23));
  EXPECT_EQ(escapeflag, 0);
}

TEST_F(Report, ScreenDropsBlankLines) {
  screenreport();
  rptputs("a\n\n\nb\n");
  rptfinish();
  ttyflush();
  EXPECT_EQ(rows(1, 3), "a\nb\n\n");
}

TEST_F(Report, ScreenLinesInTheChannelAttribute) {
  ASSERT_EQ(rptopen(ttyattr(5), dest_screen), 1);
  rptbegin(nullptr, 200, 0, 0);
  // The requested width of 200 is held to the 80 columns of the screen, so 85 characters fill one
  // row and leave 5 for the next.
  EXPECT_EQ(rptwidth, 80);
  rptputs((std::string(85, 'w') + "\n").c_str());  // wraps onto the next row
  rptfinish();
  ttyflush();
  EXPECT_EQ(rows(1, 2), std::string(80, 'w') + "\nwwwww\n");
  EXPECT_EQ(attr(2, 1), ttyattr(5));
}

TEST_F(Report, ScreenHeaderOnEveryPage) {
  screenreport(twolineheader);  // its blank line is dropped on the screen
  then([] { press(Keys{enter}); });
  lines(1, 25);
  rptfinish();
  ttyflush();
  EXPECT_EQ(rows(1, 6), "HEAD\nline 21\nline 22\nline 23\nline 24\nline 25\n");
}

TEST_F(Report, NonstopThenASpacePauseBringsThePromptBack) {
  screenreport();
  then([] { press(typed("n")); });
  lines(1, 64);  // pages 2 and 3 without a prompt
  EXPECT_EQ(rptnonstop, 1);
  press(typed(" "));
  then([] { press(Keys{enter}); });  // the pause
  then([] {
    EXPECT_EQ(text(23, 1, 30), "Press a key for the next page,");
    press(Keys{enter});
  });
  lines(65, 90);
  rptfinish();
  EXPECT_EQ(pc::script::pendingkeys(), 0u);
  EXPECT_EQ(rptnonstop, 0);
}

TEST_F(Report, EscAtThePromptStopsTheReport) {
  screenreport();
  then([] { press(Keys{esc}); });
  lines(1, 50);
  EXPECT_EQ(escapeflag, 1);
  rptfinish();
  ttyflush();
  EXPECT_EQ(escapeflag, 1);
  EXPECT_EQ(rows(1, 21), expectedrows(1, 21, 21));  // nothing further shown
}

TEST_F(Report, F2AtThePromptSavesTheScreen) {
  screenreport();
  // F2 is the only key supplied, so it both saves the page and moves on to the next one.
  then([] { press(Keys{f2}); });
  lines(1, 22);
  rptfinish();
  EXPECT_TRUE(std::filesystem::exists("screen.sav"));
  EXPECT_NE(slurp("screen.sav").find("line 21"), std::string::npos);
  ttyflush();
  EXPECT_EQ(row(1).substr(0, 7), "line 22");
}

// The tall screen follows the adapter: 43 rows on an EGA, 50 on a VGA.
struct TallCase {
  int terminalrows;
  int rows;
  // The body is four rows less than the screen: 25 gives 21, 43 gives 39 and 50 gives 46.
  int body;
};

class Tall : public Report, public ::testing::WithParamInterface<TallCase> {};

TEST_P(Tall, ScreenPageFollowsTheRows) {
  restart(GetParam().terminalrows);
  // This has to be set before rpttallon, which otherwise leaves the screen at 25 rows.
  tallreports = 1;
  ASSERT_EQ(rptopen(ttyattr(3), dest_screen), 1);
  rpttallon();
  EXPECT_EQ(ttyrows(), GetParam().rows);
  rptbegin(nullptr, 80, 60, 58);
  EXPECT_EQ(rptbody, GetParam().body);
  rptfinish();
  // The result is 1 only where the row count had been raised, so the 25-row case expects 0.
  EXPECT_EQ(rpttalloff(), GetParam().rows != 25 ? 1 : 0);
  EXPECT_EQ(ttyrows(), 25);
}

INSTANTIATE_TEST_SUITE_P(Adapters, Tall,
                         ::testing::Values(TallCase{25, 25, 21}, TallCase{43, 43, 39},
                                           TallCase{50, 50, 46}));

TEST_F(Report, TallScreenOnlyWhenTheHeaderAsks) {
  restart(43);
  rpttallon();
  EXPECT_EQ(ttyrows(), 25);
}

}  // namespace
