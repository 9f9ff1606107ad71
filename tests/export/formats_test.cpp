// The table of output forms and the one page layout of a printed report:
// every form has a name, a help line that fits the usage text and a
// renderer for its source, and a negative margin lays the page out as no
// margin does.
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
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
    EXPECT_TRUE(f.render != nullptr || f.wallrender != nullptr) << "a renderer in one layout at least";
    EXPECT_EQ(f.wallhelp.empty(), f.wallrender == nullptr);
    EXPECT_LE(f.wallhelp.size(), 40u) << "one line of the usage text, under the form's";
    EXPECT_EQ(exports::formrenderer(f, exports::FormLayout::report), f.render);
    EXPECT_EQ(exports::formrenderer(f, exports::FormLayout::wall), f.wallrender);
    if (f.render == nullptr) {
      EXPECT_EQ(f.source, exports::FormSource::wall);
    }
    EXPECT_EQ(exports::formsource(f, exports::FormLayout::wall), exports::FormSource::wall);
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

// The wall calendar's forms are made from the months alone, the paper and
// the width as given.
TEST(Formats, WallFormsReadTheMonths) {
  exports::FormInput in;
  in.stream = "  Hello\r\n\f";
  exports::WallMonth m;
  m.year = 2026;
  m.month = 12;
  m.title = "DECEMBER  2026";
  m.days.resize(31);
  m.days[2].ticklers.push_back(exports::WallTickler{"09:30a", "Ann", "Call", "", "", exports::WallDone::open});
  in.wall = {m};
  in.width = 80;
  in.paper = exports::paper_letter;
  struct Case {
    const char* name;
    const char* starts;
    const char* holds;
  } cases[] = {{"utf8", "", "09:30a Ann"}, {"pdf", "%PDF-", "/MediaBox [ 0 0 792 612 ]"}, {"html", "<!DOCTYPE html>", "Ann · Call"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const exports::FormRenderer render = exports::formrenderer(*exports::outputform(c.name), exports::FormLayout::wall);
    ASSERT_NE(render, nullptr);
    std::string out;
    ASSERT_TRUE(render(in, out));
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out.substr(0, 40);
    EXPECT_NE(out.find(c.holds), std::string::npos);
    EXPECT_EQ(out.find("Hello"), std::string::npos) << "not the stream";
  }
  std::size_t widest = 0;
  std::string grid;
  exports::formrenderer(*exports::outputform("utf8"), exports::FormLayout::wall)(in, grid);
  for (std::size_t at = 0, end; (end = grid.find('\n', at)) != std::string::npos; at = end + 1) {
    std::size_t columns = 0;
    for (std::size_t i = at; i < end; ++i) columns += (static_cast<unsigned char>(grid[i]) & 0xC0) != 0x80;
    widest = std::max(widest, columns);
  }
  EXPECT_EQ(widest, 78u);  // seven cells of ten within 80 columns
  in.wall.clear();
  std::string out;
  errno = 0;
  EXPECT_FALSE(exports::formrenderer(*exports::outputform("pdf"), exports::FormLayout::wall)(in, out));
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
