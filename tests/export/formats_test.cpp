// The table of output forms and the one page layout of a printed report:
// every form has a name, a help line that fits the usage text and a
// renderer for its source, and a negative margin lays the page out as no
// margin does.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <set>

#include "export/formats.h"
#include "export/pdf.h"

namespace {

TEST(Formats, EveryEntryIsNamedHelpedAndRendered) {
  std::set<std::string_view> names;
  for (const exports::OutputForm& f : exports::outputforms()) {
    SCOPED_TRACE(std::string(f.name));
    EXPECT_TRUE(names.insert(f.name).second) << "named once";
    ASSERT_FALSE(f.name.empty());
    for (const char c : f.name) {
      const auto u = static_cast<unsigned char>(c);
      EXPECT_TRUE(std::islower(u) || std::isdigit(u)) << "the word --format takes";
    }
    EXPECT_FALSE(f.help.empty());
    EXPECT_LE(f.help.size(), 46u) << "one line of the usage text";
    EXPECT_NE(f.help.back(), '.');
    EXPECT_NE(f.render, nullptr);
    EXPECT_EQ(exports::outputform(f.name), &f);
  }
  EXPECT_EQ(&exports::defaultform(), &exports::outputforms().front());
  EXPECT_EQ(exports::defaultform().source, exports::FormSource::stream) << "what a printer port takes";
}

// Each form made from its own source: the stream's forms from the stream
// alone, the ticklers' form from the events alone.
TEST(Formats, EachFormReadsItsSource) {
  exports::FormInput in;
  in.stream = "  Hello\r\n\f";
  in.pagelen = 60;
  in.title = "T";
  exports::CalEvent e;
  e.uid = "A-2-0@calgen.quillmate";
  e.summary = "Ann";
  e.year = 2026;
  e.month = 12;
  e.day = 3;
  in.events = {e};
  struct Case {
    const char* name;
    const char* starts;
    const char* holds;
  } cases[] = {{"text", "  Hello\r\n\f", "Hello"},
               {"utf8", "  Hello\n", "Hello"},
               {"pdf", "%PDF-", "/Title"},
               {"ics", "BEGIN:VCALENDAR", "SUMMARY:Ann"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const exports::OutputForm* f = exports::outputform(c.name);
    ASSERT_NE(f, nullptr);
    std::string out;
    ASSERT_TRUE(f->render(in, out));
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out.substr(0, 40);
    EXPECT_NE(out.find(c.holds), std::string::npos);
  }
  in.stream = "\x1b@\f";  // control strings only
  std::string out;
  errno = 0;
  EXPECT_FALSE(exports::outputform("pdf")->render(in, out));
  EXPECT_EQ(errno, EINVAL);
}

// The report channel writes no margin for a negative one and no line past
// 256 columns: the page layout counts the same columns.
TEST(Formats, ReportLayoutClampsTheMargin) {
  const struct {
    int margin, pagelen, columns, lines;
  } cases[] = {{0, 66, 80, 66}, {3, 60, 83, 60}, {-4, 66, 80, 66}, {-128, 0, 80, 0},
               {127, -3, 207, 0}, {200, 66, 256, 66}};
  for (const auto& c : cases) {
    const exports::PdfLayout l = exports::reportpdflayout(c.margin, c.pagelen, exports::paper_letter, "T");
    EXPECT_EQ(l.columns, c.columns) << c.margin;
    EXPECT_EQ(l.pagelen, c.lines) << c.pagelen;
    EXPECT_EQ(l.paper.width, exports::paper_letter.width);
    EXPECT_EQ(l.title, "T");
  }
}

}  // namespace
