// The forms made of the report's pages (utf8, pdf, and the spooler's PDF
// job) hold the text form's lines and pages, whatever the header's line
// terminator and page length, and show a contact's texts byte for byte as
// code page 437 glyphs; the iCalendar form carries those texts whole.
#include <libical/ical.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "common/process.h"
#include "common/shell.h"
#include "export/pdf.h"
#include "export/text.h"
#include "fixture.h"

namespace {

using Pages = std::vector<std::vector<std::string>>;

std::vector<std::string> cut(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + sep.size())
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

std::string rtrim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The text form's pages: cut at its form feeds and at the header's
// terminator, decoded, without trailing blanks and without the empty lines
// at a page's end.
Pages textpages(const std::string& text, const std::string& terminator) {
  Pages pages;
  std::vector<std::string> sheets = cut(text, "\f");
  if (sheets.back().empty()) sheets.pop_back();
  for (const std::string& sheet : sheets) {
    std::vector<std::string> lines = cut(sheet, terminator);
    for (std::string& line : lines) line = exports::cp437text(rtrim(line));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    pages.push_back(lines);
  }
  return pages;
}

Pages utf8pages(const std::string& utf8) {
  Pages pages;
  for (const std::string& page : cut(utf8, "\f")) {
    std::vector<std::string> lines = cut(page, "\n");
    EXPECT_EQ(lines.back(), "") << "every line ends with a line feed";
    lines.pop_back();
    pages.push_back(lines);
  }
  return pages;
}

// The PDF's text, read at its cell pitch: its sheets' lines with the
// paper's margin taken off, trailing empty lines dropped.
Pages pdftext(const std::string& path, int margin, int pagelen) {
  const exports::PdfGeometry g = exports::pdfgeometry(exports::reportpdflayout(margin, pagelen, exports::paper_a4, ""));
  const std::string text = shellout("pdftotext -layout -fixed " + std::to_string(g.colpitch) + " '" + path + "' -");
  const std::size_t indent = static_cast<std::size_t>(std::lround(g.left / g.colpitch));
  Pages pages;
  std::vector<std::string> sheets = cut(text, "\f");
  if (sheets.back().empty()) sheets.pop_back();
  for (const std::string& sheet : sheets) {
    std::vector<std::string> lines = cut(sheet, "\n");
    for (std::string& line : lines) line = rtrim(line.size() >= indent ? line.substr(indent) : "");
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    pages.push_back(lines);
  }
  return pages;
}

// An endless page (page length 1 or 2) goes on sheets of 60 lines: the
// report's pages as sheets.
Pages sheets(const Pages& pages, int pagelen) {
  if (pagelen >= 3) return pages;
  Pages out;
  for (const auto& page : pages)
    for (std::size_t i = 0; i < page.size(); i += 60) {
      std::vector<std::string> sheet(page.begin() + static_cast<long>(i),
                                     page.begin() + static_cast<long>(std::min(page.size(), i + 60)));
      while (!sheet.empty() && sheet.back().empty()) sheet.pop_back();
      out.push_back(sheet);
    }
  return out;
}

// Where two sets of pages first differ; empty when they are the same.
std::string firstdiff(const Pages& got, const Pages& want) {
  for (std::size_t p = 0; p < std::max(got.size(), want.size()); ++p) {
    if (p >= got.size() || p >= want.size())
      return std::to_string(got.size()) + " pages instead of " + std::to_string(want.size());
    for (std::size_t i = 0; i < std::max(got[p].size(), want[p].size()); ++i) {
      const std::string g = i < got[p].size() ? got[p][i] : "(none)", w = i < want[p].size() ? want[p][i] : "(none)";
      if (g != w) return "page " + std::to_string(p + 1) + " line " + std::to_string(i + 1) + ": [" + g + "] instead of [" + w + "]";
    }
  }
  return "";
}

class PageForms : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    samples();
    // A spooler by its name: lp, which here keeps the job it is given.
    lp = top + "/lp";
    std::ofstream(lp) << "#!/bin/sh\ncat > '" << top << "/job.pdf'\n";
    std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
  }
  // ACME's header with this terminator, page length and left margin.
  void header(const std::string& terminator, int pagelen, int margin) const {
    std::fstream h(db + "/ACME.hdr", std::ios::in | std::ios::out | std::ios::binary);
    h.seekp(62);
    h.write((terminator + std::string(5 - terminator.size(), '\0')).data(), 5);
    h.seekp(7744);
    h.put(static_cast<char>(pagelen));
    h.put(static_cast<char>(margin));
  }
  proc::Ran form(const std::vector<std::string>& format) const {
    std::vector<std::string> args = {"ACME", "--report", "month", "--company", "--calendar", "--databases", "ACME"};
    args.insert(args.end(), format.begin(), format.end());
    return calgen(args);
  }
  // The spooler's job for the same report.
  std::string spooled() const {
    proc::Run how;
    how.args = {"ACME", "--report", "month", "--company", "--calendar", "--databases", "ACME"};
    how.dir = db;
    how.env = {"LPT1=|" + lp};
    const proc::Ran r = proc::run(CALGEN_EXE, how);
    EXPECT_EQ(r.rc, 0) << r.err;
    return top + "/job.pdf";
  }
  // Every form of the pages against the text form's lines.
  void compare(const std::string& terminator, int pagelen, int margin) {
    header(terminator, pagelen, margin);
    const proc::Ran text = form({"--output", "-"});
    ASSERT_EQ(text.rc, 0) << text.err;
    const Pages want = textpages(text.out, terminator);
    ASSERT_GT(want.size(), 0u);
    const proc::Ran utf8 = form({"--format", "utf8", "--output", "-"});
    ASSERT_EQ(utf8.rc, 0) << utf8.err;
    EXPECT_EQ(firstdiff(utf8pages(utf8.out), want), "") << "utf8";
    const proc::Ran pdf = form({"--format", "pdf", "--output", top + "/r.pdf", "--force"});
    ASSERT_EQ(pdf.rc, 0) << pdf.err;
    EXPECT_EQ(firstdiff(pdftext(top + "/r.pdf", margin, pagelen), sheets(want, pagelen)), "") << "pdf";
    EXPECT_EQ(firstdiff(pdftext(spooled(), margin, pagelen), sheets(want, pagelen)), "") << "the spooler's pdf";
  }
  std::string lp;
};

TEST_F(PageForms, LinesAndPagesOfTheTextFormWhateverTheHeader) {
  for (const std::string terminator : {"\r", "\n", "\r\n", "\n\r", "\r\n\r\n", "\x1e"})
    for (const int pagelen : {1, 2, 30, 66}) {
      SCOPED_TRACE("terminator " + ::testing::PrintToString(terminator) + ", page length " + std::to_string(pagelen));
      compare(terminator, pagelen, pagelen == 30 ? 3 : 0);
    }
}

// Each occurrence of a sample note in ACME.dt's tickler slots replaced: the
// first note at 11 bytes before it, the second at it.
void notes(const std::string& datafile, const std::string& sample, const std::string& note1, const std::string& note2) {
  std::string bytes = slurp(datafile);
  std::size_t found = 0;
  for (std::size_t at = bytes.find(sample); at != std::string::npos; at = bytes.find(sample, at + 1), ++found) {
    bytes.replace(at - 11, 11, (note1 + std::string(11, '\0')).substr(0, 11));
    bytes.replace(at, 31, (note2 + std::string(31, '\0')).substr(0, 31));
  }
  ASSERT_GT(found, 0u) << sample;
  std::ofstream(datafile, std::ios::binary | std::ios::trunc) << bytes;
}

// A note of control bytes is text: the channel ends a line at its CR and
// LF and a page at its FF, as the text form and the screen show; every
// other byte is its glyph in utf8, in the PDF and in the spooler's PDF,
// where the old stream reader applied backspaces, dropped escape sequences
// and expanded tabs. The iCalendar events carry every byte as its glyph,
// and the note whole.
TEST_F(PageForms, ControlBytesOfANoteAreItsGlyphs) {
  std::string low1, low2;
  for (int c = 1; c <= 11; ++c)
    if (c != 10) low1 += static_cast<char>(c);
  for (int c = 12; c <= 31; ++c) low2 += static_cast<char>(c);
  notes(db + "/ACME.dt", "Check the order status", low1, low2 + "+whole+");
  notes(db + "/ACME.dt", "Send the price list", "\x7f\nAB\bC\x1b" "D\tE", "AB\bC\x1b" "Dend");
  compare("\r\n", 66, 0);
  const std::string utf8 = form({"--format", "utf8", "--output", "-"}).out;
  for (const char* glyphs : {"☺☻♥♦♣♠•◘○♂", "♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼", "⌂", "AB◘C←D○E", "AB◘C←Dend"})
    EXPECT_NE(utf8.find(glyphs), std::string::npos) << glyphs;
  EXPECT_NE(shellout("pdftotext -layout '" + spooled() + "' -").find("AB◘C←Dend"), std::string::npos);
  const proc::Ran ics = form({"--format", "ics", "--output", "-"});
  ASSERT_EQ(ics.rc, 0) << ics.err;
  std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> cal(icalparser_parse_string(ics.out.c_str()),
                                                                     icalcomponent_free);
  ASSERT_NE(cal, nullptr);
  bool whole = false;
  for (icalcomponent* ev = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT); ev != nullptr;
       ev = icalcomponent_get_next_component(cal.get(), ICAL_VEVENT_COMPONENT))
    whole = whole || std::string(icalcomponent_get_summary(ev)).find("☺☻♥♦♣♠•◘○♂ ♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼+whole+") !=
                         std::string::npos;
  EXPECT_TRUE(whole) << "the whole second note, past the report's 20 columns";
}

// The UIDs of two offices' databases of the same names differ; one office
// exported twice keeps its UIDs.
TEST_F(PageForms, UidsAreTheDirectorysOwn) {
  auto uids = [&](const std::string& dir) {
    proc::Run how;
    how.args = {"--report", "month", "--format", "ics", "--output", "-", "--dir", dir};
    how.dir = top;
    const proc::Ran r = proc::run(CALGEN_EXE, how);
    EXPECT_EQ(r.rc, 0) << r.err;
    std::vector<std::string> found;
    for (const std::string& line : cut(r.out, "\r\n"))
      if (line.rfind("UID:", 0) == 0) found.push_back(line);
    return found;
  };
  std::filesystem::copy(db, top + "/other");
  const std::vector<std::string> one = uids(db), other = uids(top + "/other");
  ASSERT_FALSE(one.empty());
  EXPECT_EQ(uids(db), one);
  ASSERT_EQ(other.size(), one.size());
  for (const std::string& uid : one) EXPECT_EQ(std::find(other.begin(), other.end(), uid), other.end()) << uid;
}

}  // namespace
