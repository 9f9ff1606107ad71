// The printer stream read as paper, and as UTF-8 text.
#include <gtest/gtest.h>

#include "export/stream.h"
#include "export/text.h"
#include "export_fixture.h"

namespace {

using exports::PrintedPage;
using exports::streampages;

TEST(Stream, ControlBytesAreInterpretedOrDropped) {
  struct Case {
    const char* name;
    std::string stream;
    std::vector<PrintedPage> pages;
  };
  // Literals are split after an escape because a hex escape would swallow a following C or E as
  // another digit. Streams holding a zero byte give their length, since construction from a plain
  // literal stops there; it must change with the text.
  const Case cases[] = {
      {"set-up and reset strings print nothing", "\x1b@\x1b" "E" "one\r\n\f\x1b@\f", {{"one"}}},
      {"a parameter of ESC is not text", "\x1b" "C" "A" "\x1b" "l" "\x05" "text\n", {{"text"}}},
      {"page length in inches", std::string("\x1b" "C\0\x0b" "x\n", 6), {{"x"}}},
      // the inches a byte that would show: a form feed, a line feed
      {"page length of 12 inches", std::string("a\x1b" "C\0\x0c" "b\n", 7), {{"ab"}}},
      {"page length of 10 inches", std::string("a\x1b" "C\0\x0a" "b\n", 7), {{"ab"}}},
      {"HP sequences are dropped", "\x1b&l66P\x1b(s0p10H" "hp\n", {{"hp"}}},
      {"other control bytes are dropped", "a\x0f" "b\x12\x0e" "c\x7f\n", {{"abc"}}},
      {"carriage return overprints", "abc   \r   def\n", {{"abcdef"}}},
      {"a blank does not erase", "abc\r   \n", {{"abc"}}},
      {"backspace and tab", "ab\b_\tx\n", {{"a_      x"}}},
      {"blank lines inside a page stay", "a\r\n\r\nb\r\n", {{"a", "", "b"}}},
      {"leading blank lines stay", "\n\nx\n", {{"", "", "x"}}},
      {"form feeds end pages", "1\f2\f", {{"1"}, {"2"}}},
      {"a page of only controls is none", "\x1b@\f\f\x1b@\r\n\f", {}},
      {"blanks make a page", "   \f", {PrintedPage{}}},
  };
  // No case comes near 60 lines, so only form feeds or the end of the stream close a page here. An
  // empty list means no page at all, while `PrintedPage{}` is one page without lines.
  for (const Case& c : cases) EXPECT_EQ(streampages(c.stream, 60), c.pages) << c.name;
}

TEST(Stream, WithoutFormFeedsThePageLengthCutsPages) {
  std::string stream;
  for (int i = 0; i < 7; ++i) stream += std::to_string(i) + "\r\n";
  const auto pages = streampages(stream, 3);
  // Seven lines at three a page give 3, 3 and 1; the short last page counts without a form feed.
  // Stopping here on a wrong count keeps the indexing below in range.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], (PrintedPage{"0", "1", "2"}));
  EXPECT_EQ(pages[2], (PrintedPage{"6"}));
}

TEST(Stream, Utf8TextDecodesCp437AndKeepsPages) {
  const std::string text = exports::streamutf8("\x1b@  \xda\xc4\xbf M\x81ller\r\n\f\xb3 caf\x82\r\n\f\x1b@\f", 60);
  // The form feed stands between pages and not after the last, and the closing reset string adds
  // no third page.
  EXPECT_EQ(text, "  ┌─┐ Müller\n\f│ café\n");
  EXPECT_EQ(exports::cp437text("\xc9\xcd\xbb \xe1"), "╔═╗ ß");
}

TEST(Stream, ReportPagesAreItsFormFeeds) {
  const std::string stream = exportfix::reportstream(3);
  const auto pages = streampages(stream, exportfix::pagelen);
  // The stream holds four form feeds, but the one after the reset string ends a page with nothing
  // printed.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0][0], "                                   DECEMBER 2026");
  // Five blanks of margin, then " %2d" gives "  8" for the last tickler, then the first digit of
  // 09:30a.
  EXPECT_EQ(pages[2].back().substr(0, 10), "       8 0");
}

}  // namespace
