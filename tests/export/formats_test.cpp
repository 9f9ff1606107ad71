// The table of output forms and the one page layout of a printed report:
// every form has a name, a help line that fits the usage text and a
// renderer for its source, a negative margin lays the page out as no
// margin does, and a report of one endless page goes on sheets of 60 lines.
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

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
    // A renderer for the form's own source in the report layout, and none
    // for another.
    EXPECT_EQ(f.pages != nullptr, f.source == exports::FormSource::pages);
    EXPECT_EQ(f.ticklers != nullptr, f.source == exports::FormSource::ticklers);
    EXPECT_EQ(f.wallhelp.empty(), f.wallrender == nullptr);
    EXPECT_LE(f.wallhelp.size(), 40u) << "one line of the usage text, under the form's";
    EXPECT_TRUE(exports::formin(f, exports::FormLayout::report) || exports::formin(f, exports::FormLayout::wall))
        << "a renderer in one layout at least";
    EXPECT_EQ(exports::formin(f, exports::FormLayout::wall), f.wallrender != nullptr);
    EXPECT_EQ(exports::formsource(f, exports::FormLayout::wall), exports::FormSource::wall);
    EXPECT_EQ(exports::outputform(f.name), &f);
  }
  EXPECT_EQ(&exports::defaultform(), &exports::outputforms().front());
  EXPECT_EQ(exports::defaultform().source, exports::FormSource::stream) << "what a printer port takes";
}

// Each form made from its own source: the pages' forms from the lines and
// page ends handed to them, the ticklers' form from the events alone.
TEST(Formats, EachFormReadsItsSource) {
  exports::FormInput in;
  in.pagelen = 60;
  in.title = "T";
  exports::CalEvent e;
  e.uid = "A-2-0@calgen.quillmate";
  e.summary = "Ann";
  e.year = 2026;
  e.month = 12;
  e.day = 3;
  in.events.next = [e, given = false](exports::CalEvent& out) mutable {
    out = e;
    return !std::exchange(given, true);
  };
  struct Case {
    const char* name;
    const char* starts;
    const char* holds;
  } cases[] = {{"utf8", "  Hello\n", "Hello"},
               {"pdf", "%PDF-", "/Title"},
               {"ics", "BEGIN:VCALENDAR", "SUMMARY:Ann"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const exports::OutputForm* f = exports::outputform(c.name);
    ASSERT_NE(f, nullptr);
    std::string out;
    if (f->ticklers != nullptr) {
      ASSERT_TRUE(f->ticklers(in, exports::stringsink(out)));
    } else {
      const std::unique_ptr<exports::FormPages> pages = f->pages(in, exports::stringsink(out));
      pages->piece(2, "Hello");
      pages->lineend();
      pages->pageend();
      ASSERT_TRUE(pages->finish());
    }
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out.substr(0, 40);
    EXPECT_NE(out.find(c.holds), std::string::npos);
  }
  std::string out;
  errno = 0;
  EXPECT_FALSE(exports::outputform("pdf")->pages(in, exports::stringsink(out))->finish()) << "no page came";
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(out, "");
}

// The wall calendar's forms are made from the months alone, the paper and
// the width as given.
TEST(Formats, WallFormsReadTheMonths) {
  exports::FormInput in;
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
    const exports::TicklersRenderer render = exports::outputform(c.name)->wallrender;
    ASSERT_NE(render, nullptr);
    std::string out;
    ASSERT_TRUE(render(in, exports::stringsink(out)));
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out.substr(0, 40);
    EXPECT_NE(out.find(c.holds), std::string::npos);
  }
  std::size_t widest = 0;
  std::string grid;
  ASSERT_TRUE(exports::outputform("utf8")->wallrender(in, exports::stringsink(grid)));
  for (std::size_t at = 0, end; (end = grid.find('\n', at)) != std::string::npos; at = end + 1) {
    std::size_t columns = 0;
    for (std::size_t i = at; i < end; ++i) columns += (static_cast<unsigned char>(grid[i]) & 0xC0) != 0x80;
    widest = std::max(widest, columns);
  }
  EXPECT_EQ(widest, 78u);  // seven cells of ten within 80 columns
  in.wall.clear();
  std::string out;
  errno = 0;
  EXPECT_FALSE(exports::outputform("pdf")->wallrender(in, exports::stringsink(out)));
  EXPECT_EQ(errno, EINVAL);
}

// The report channel writes no margin for a negative one and no line past
// 256 columns: the page layout counts the same columns.
TEST(Formats, ReportLayoutClampsTheMargin) {
  const struct {
    int margin, pagelen, columns, lines;
  } cases[] = {{0, 66, 80, 66}, {3, 60, 83, 60}, {-4, 66, 80, 66}, {-128, 0, 80, 60},
               {127, -3, 207, 60}, {200, 66, 256, 66}, {0, 2, 80, 60}, {0, 3, 80, 3}};
  for (const auto& c : cases) {
    const exports::PdfLayout l = exports::reportpdflayout(c.margin, c.pagelen, exports::paper_letter, "T");
    EXPECT_EQ(l.columns, c.columns) << c.margin;
    EXPECT_EQ(l.pagelen, c.lines) << c.pagelen;
    EXPECT_EQ(l.paper.width, exports::paper_letter.width);
    EXPECT_EQ(l.title, "T");
  }
}

}  // namespace
