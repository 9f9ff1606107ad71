// The report in the formats people open today: PDF with a page per printer
// page, UTF-8 text, and the gathered ticklers as iCalendar; each to a file
// under the output file's rules and to standard output.
#include <libical/ical.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "common/process.h"
#include "fixture.h"

namespace {

const std::vector<std::string> everything = {"--report", "month", "--company", "--calendar", "--details"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

long formfeeds(const std::string& s) { return static_cast<long>(std::count(s.begin(), s.end(), '\f')); }

int pdfpages(const std::string& path) {
  const std::string info = shell("pdfinfo '" + path + "'");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The capture bytes as a reader sees them: code page 437 decoded by iconv,
// no carriage returns, no blanks at the ends of lines, and no form feed
// after the last page.
std::string decoded(const std::string& top, const std::string& capture) {
  const std::string raw = top + "/decode.in";
  std::ofstream(raw, std::ios::binary) << capture;
  std::string text = shell("iconv -f CP437 -t UTF-8 '" + raw + "' | tr -d '\\r' | sed 's/ *$//'");
  std::filesystem::remove(raw);
  while (!text.empty() && text.back() == '\f') text.pop_back();
  return text;
}

struct CalendarFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// The VEVENTs of an iCalendar text read back by libical; -1 when it does
// not parse or has errors.
int events(const std::string& ics) {
  std::unique_ptr<icalcomponent, CalendarFree> cal(icalparser_parse_string(ics.c_str()));
  if (!cal || icalcomponent_count_errors(cal.get()) != 0) return -1;
  return icalcomponent_count_components(cal.get(), ICAL_VEVENT_COMPONENT);
}

// "Total ticklers printed = N" of a text report.
int total(const std::string& report) {
  const std::string label = "Total ticklers printed = ";
  const auto at = report.find(label);
  return at == std::string::npos ? -1 : std::stoi(report.substr(at + label.size()));
}

}  // namespace

TEST_F(CliTest, EachFormatToAFile) {
  samples();
  const std::string text = report(everything);
  ASSERT_GT(formfeeds(text), 1);
  ASSERT_GT(total(text), 0);
  for (const char* format : {"text", "utf8", "pdf", "ics"}) {
    const cli::Ran r = calgen(with(everything, {"--format", format, "--output", top + "/r." + format}));
    EXPECT_EQ(r.rc, 0) << format << ": " << r.err;
    EXPECT_EQ(r.out, "") << format;
    EXPECT_EQ(r.err, "") << format;
  }
  EXPECT_EQ(cli::slurp(top + "/r.text"), text);
  EXPECT_EQ(cli::slurp(top + "/r.utf8"), decoded(top, text));
  EXPECT_EQ(pdfpages(top + "/r.pdf"), formfeeds(text));
  EXPECT_NE(shell("pdftotext -layout '" + top + "/r.pdf' -").find("Total ticklers printed"), std::string::npos);
  EXPECT_EQ(events(cli::slurp(top + "/r.ics")), total(text));
  // The filter and the databases choose the events as they choose the lines.
  const std::vector<std::string> some = {"--report", "month", "--filter", "notdone", "--databases", "ACME"};
  const cli::Ran ics = calgen(with(some, {"--format", "ics", "--output", "-"}));
  EXPECT_EQ(ics.rc, 0) << ics.err;
  EXPECT_EQ(events(ics.out), total(report(some)));
  EXPECT_LT(total(report(some)), total(text));
}

TEST_F(CliTest, EachFormatToStandardOutput) {
  samples();
  const std::string text = report(everything);
  const std::string utf8 = report(with(everything, {"--format", "utf8"}));
  EXPECT_EQ(utf8, decoded(top, text));
  EXPECT_EQ(report(with(everything, {"--format", "text"})), text);
  const std::string pdf = report(with(everything, {"--format", "PDF"}));
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  std::ofstream(top + "/out.pdf", std::ios::binary) << pdf;
  EXPECT_EQ(pdfpages(top + "/out.pdf"), formfeeds(text));
  EXPECT_EQ(events(report(with(everything, {"--format", "ics"}))), total(text));
}

// The output file's rules hold for every format: an existing file only
// with --force, the databases' files never, no temporary file left behind.
TEST_F(CliTest, FormatsKeepTheOutputFileRules) {
  samples();
  const std::string old = top + "/old";
  for (const char* format : {"utf8", "pdf", "ics"}) {
    std::ofstream(old, std::ios::trunc) << "keep me\n";
    const auto args = with(everything, {"--format", format, "--output", old});
    const cli::Ran kept = calgen(args);
    EXPECT_EQ(kept.rc, 1) << format;
    EXPECT_NE(kept.err.find("already exists (--force replaces it)"), std::string::npos) << kept.err;
    EXPECT_EQ(cli::slurp(old), "keep me\n") << format;
    const cli::Ran refused = calgen(with(everything, {"--format", format, "--output", "ACME.dt", "--force"}));
    EXPECT_EQ(refused.rc, 1) << format;
    EXPECT_NE(refused.err.find("file of the databases"), std::string::npos) << refused.err;
    const cli::Ran replaced = calgen(with(args, {"--force"}));
    EXPECT_EQ(replaced.rc, 0) << format << ": " << replaced.err;
    EXPECT_NE(cli::slurp(old), "keep me\n") << format;
    // Too large for the file size limit: said, the old file as it was.
    std::ofstream(old, std::ios::trunc) << "old\n";
    cli::Run how;
    how.args = with(args, {"--force"});
    how.dir = db;
    how.filesize = 1000;
    const cli::Ran full = cli::run(CALGEN_EXE, how);
    EXPECT_EQ(full.rc, 1) << format;
    EXPECT_EQ(full.err, "calgen: cannot write the report to " + old + ": File too large\n") << format;
    EXPECT_EQ(cli::slurp(old), "old\n") << format;
    EXPECT_EQ(cli::snapshot(top).size(), 2u) << format << ": db/ and old only";
  }
}

// The PDF without the moment it was made, which is all that may differ
// between two runs.
std::string undated(std::string pdf) {
  for (const std::string key : {"/CreationDate (", "/ModDate ("}) {
    const auto at = pdf.find(key);
    if (at != std::string::npos) pdf.erase(at, pdf.find(')', at) + 1 - at);
  }
  return pdf;
}

// One page layout for --format pdf and the spooler's job: with the
// header's margin below 0 (none written), both lay the report out as a
// report without one, to the byte.
TEST_F(CliTest, NegativeMarginGivesThePdfOfTheSpoolersJob) {
  samples();
  for (const int margin : {-4, 0, 3}) {
    SCOPED_TRACE(margin);
    std::fstream header(db + "/ACME.hdr", std::ios::in | std::ios::out | std::ios::binary);
    header.seekp(7745);
    header.put(static_cast<char>(margin));
    header.close();
    // A spooler by its name: lp, which here keeps the job it is given.
    const std::string lp = top + "/lp";
    std::ofstream(lp) << "#!/bin/sh\ncat > '" << top << "/job.pdf'\n";
    std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
    cli::Run spooled;
    spooled.args = {"ACME", "--report", "month", "--calendar", "--databases", "ACME"};
    spooled.dir = db;
    spooled.env = {"LPT1=|" + lp};
    const cli::Ran job = cli::run(CALGEN_EXE, spooled);
    ASSERT_EQ(job.rc, 0) << job.err;
    const cli::Ran file = calgen(with(spooled.args, {"--format", "pdf", "--output", top + "/file.pdf", "--force"}));
    ASSERT_EQ(file.rc, 0) << file.err;
    const std::string printed = cli::slurp(top + "/job.pdf");
    ASSERT_EQ(printed.rfind("%PDF-", 0), 0u) << printed.substr(0, 8);
    EXPECT_TRUE(undated(printed) == undated(cli::slurp(top + "/file.pdf")));
  }
}
