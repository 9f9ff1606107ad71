// Report lines on a device: margins, terminators, wrapping, blank lines,
// page breaks with form feeds and page headers, keeping lines together.
#include "report/device.h"

#include "report/report_fixture.h"

namespace {

struct DeviceCase {
  const char* name;
  int margin;
  const char* lineend;
  RptHeader header;
  // The width leaves out the margin. The body counts header lines as well as text, and a form feed
  // is sent at a page break only where pagelen is larger than body. A pagelen of 0 or less turns
  // page breaks off.
  int width, pagelen, body;
  const char* input;
  const char* expected;  // on the printer after rptfinish
};

class DeviceOutput : public Report, public ::testing::WithParamInterface<DeviceCase> {};

// Margin and terminator are globals, set here before the report begins. The page number must be
// back at 0 once the report is finished.
TEST_P(DeviceOutput, Printed) {
  const DeviceCase& c = GetParam();
  rptmargin = static_cast<std::int16_t>(c.margin);
  settext(rptlineend, sizeof rptlineend, c.lineend);
  printerreport(c.header, c.width, c.pagelen, c.body);
  rptputs(c.input);
  rptfinish();
  EXPECT_EQ(printed(), c.expected);
  EXPECT_EQ(rptpageno, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceOutput,
    ::testing::Values(
        DeviceCase{"OneLine", 0, "\n", nullptr, 80, 60, 58, "abc\n", "abc\n\f"},
        DeviceCase{"MarginAndTerminator", 3, "\r\n", nullptr, 80, 60, 58, "abc\n",
                   "   abc\r\n\f"},
        DeviceCase{"MarginOfOne", 1, "\n", nullptr, 80, 60, 58, "a\nb\n", " a\n b\n\f"},
        DeviceCase{"LineEndPairs", 0, "\n", nullptr, 80, 60, 58, "a\r\nb\n\rc\n\nd\r\r",
                   "a\nb\nc\n\nd\n\n\f"},
        DeviceCase{"BlankLineKeptWithMargin", 2, "|", nullptr, 80, 60, 58, "a\n\nb\n",
                   "  a|  |  b|\f"},
        DeviceCase{"BlankLinesAtPageTopDropped", 0, "\n", nullptr, 80, 60, 58, "\n\n\nabc\n",
                   "abc\n\f"},
        DeviceCase{"NoLinesNoHeaderNoFormFeed", 0, "\n", twolineheader, 80, 60, 58, "\n\n", ""},
        DeviceCase{"ExactWidthNotWrapped", 0, "\n", nullptr, 5, 60, 58, "abcde\n", "abcde\n\f"},
        DeviceCase{"OneMoreWraps", 2, "\n", nullptr, 5, 60, 58, "abcdefg\n",
                   "  abcde  fg\n\f"},
        DeviceCase{"WrappedPieceCountsAsALine", 0, "\n", oneliner, 3, 4, 2, "abcdef\n",
                   "H\nabc\fH\ndef\n\f"},
        DeviceCase{"FormFeedEndsThePage", 0, "\n", oneliner, 80, 60, 58, "a\fb\n",
                   "H\na\n\fH\nb\n\f"},
        DeviceCase{"HeaderPerPage", 0, "\n", oneliner, 80, 5, 3, "1\n2\n3\n4\n",
                   "H\n1\n2\n\fH\n3\n4\n\f"},
        DeviceCase{"HeaderBlankLineCounts", 0, "\n", twolineheader, 80, 6, 4, "1\n2\n3\n",
                   "HEAD\n\n1\n2\n\fHEAD\n\n3\n\f"},
        DeviceCase{"FullPageNoRoomForFormFeed", 0, "\n", oneliner, 80, 3, 3, "1\n2\n3\n",
                   "H\n1\n2\nH\n3\n\f"},
        DeviceCase{"ZeroPageLengthIsOneEndlessPage", 0, "\n", oneliner, 80, 0, -2,
                   "1\n2\n3\n4\n", "H\n1\n2\n3\n4\n"},
        DeviceCase{"NegativePageLength", 0, "\n", oneliner, 80, -5, -7, "1\n2\n", "H\n1\n2\n"},
        DeviceCase{"ZeroWidthTakesTheWidest", 0, "\n", nullptr, 0, 60, 58, "abc\n", "abc\n\f"}),
    [](const auto& p) { return std::string(p.param.name); });

// The header takes one of the 58 body lines, so the first page ends after 57 and the second starts
// at 58.
TEST_F(Report, DevicePageHoldsBodyLinesThenFormFeed) {
  printerreport(oneliner, 80, 60, 58);
  for (int i = 1; i <= 60; ++i) rptprintf("%d\n", i);
  rptfinish();
  std::string expected = "H\n";
  for (int i = 1; i <= 57; ++i) expected += std::to_string(i) + "\n";
  expected += "\fH\n58\n59\n60\n\f";
  EXPECT_EQ(printed(), expected);
}

// The 300 characters wrap at 256, but a wrap adds nothing to the output when the margin is 0. The
// printed text therefore looks the same with or without the cap, and only rptwidth shows it.
TEST_F(Report, WidthCappedAt256OnADevice) {
  printerreport(nullptr, 1000, 60, 58);
  rptputs((std::string(300, 'x') + "\n").c_str());
  rptfinish();
  EXPECT_EQ(printed(), std::string(300, 'x') + "\n\f");
  EXPECT_EQ(rptwidth, 256);
}

// The widths are globals any caller may set: a width past the line buffer
// stops the program at the next character instead of writing past the end.
TEST_F(Report, AWidthPastTheBufferIsCaught) {
  printerreport(nullptr, 256, 60, 58);
  EXPECT_DEATH(
      {
        rptwidth = 300;
        rptputs(std::string(260, 'x').c_str());
      },
      "invariant broken: .*widthsheld");
}

// Width 256 is wider than the 255 characters kept, so the cut cannot be mistaken for a wrap. The
// text has no newline, hence the rptendline.
TEST_F(Report, RptprintfCutsAt255Characters) {
  printerreport(nullptr, 256, 60, 58);
  rptprintf("%s", std::string(400, 'y').c_str());
  rptendline();
  rptfinish();
  EXPECT_EQ(printed(), std::string(255, 'y') + "\n\f");
}

// A group of lines (a tickler with its details) stays on one page.
struct KeepCase {
  // Number of lines rptkeep is asked to hold together.
  int n;
  const char* expected;
};

class Keep : public Report, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(Keep, GroupStaysTogether) {
  printerreport(oneliner, 80, 7, 5);
  rptputs("a\nb\nc\n");  // 4 lines with the header: 1 left
  rptkeep(GetParam().n);
  rptputs("d\ne\n");
  rptfinish();
  EXPECT_EQ(printed(), GetParam().expected);
}

// With one line left, a group of 1 fits: d stays and e starts the next page. A group of 2 breaks
// the page before d. A group of 6 is larger than the whole body of 5 and still causes just one
// break, with no empty page.
INSTANTIATE_TEST_SUITE_P(Lines, Keep,
                         ::testing::Values(KeepCase{1, "H\na\nb\nc\nd\n\fH\ne\n\f"},
                                           KeepCase{2, "H\na\nb\nc\n\fH\nd\ne\n\f"},
                                           KeepCase{6, "H\na\nb\nc\n\fH\nd\ne\n\f"}));

// Without a page length there is no remaining room to compare with, so even 100 lines cause no
// break, and no form feed follows at the end.
TEST_F(Report, KeepOnAnEndlessPageNeverBreaks) {
  printerreport(oneliner, 80, 0, 0);
  rptputs("a\n");
  rptkeep(100);
  rptputs("b\n");
  rptfinish();
  EXPECT_EQ(printed(), "H\na\nb\n");
}

}  // namespace
