// The report in the forms of --format: UTF-8 and PDF from the pages the
// report channel writes, by the header's layout, and the gathered ticklers
// as iCalendar.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <cerrno>

#include "app/header.h"
#include "app/gather.h"
#include "app/reportexport.h"
#include "app/startup.h"
#include "app/ticklerevents.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/settings.h"
#include "term/attrs.h"
#include "app_fixture.h"
#include "common/shell.h"
#include "dates/serial.h"

// For the leak checker of the sanitizer build: what fontconfig keeps for
// cairo's fonts lives as long as the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

class ReportExport : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    hdrrec.bytes[hdroff::pagelen] = 66;
    hdrrec.bytes[hdroff::leftmargin] = 3;
    december.month = 12;
    december.year = 2026;
  }
  ReportAnswers december;
  static const exports::OutputForm& form(const char* name) { return *exports::outputform(name); }
};

// The forms by the names --format takes: exactly, in lower case.
TEST_F(ReportExport, FormNames) {
  for (const char* name : {"text", "utf8", "pdf", "ics"}) {
    const exports::OutputForm* f = exports::outputform(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->name, name);
  }
  for (const char* name : {"PDF", "", "utf-8", "txt"}) EXPECT_EQ(exports::outputform(name), nullptr) << name;
  EXPECT_EQ(exports::defaultform().name, "text");
}

// The forms of the pages take what the report channel writes, as it
// writes it: the header's margin before each line, a page where the report
// ended one, and no document of nothing printed.
TEST_F(ReportExport, PagesFormsFollowTheChannel) {
  rptmargin = 3;
  auto run = [&](const char* name, bool print) {
    std::string out;
    const std::unique_ptr<exports::FormPages> pages = reportpagesbegin(form(name), december, exports::stringsink(out));
    const int null = open("/dev/null", O_WRONLY);
    rptopenfile(ttyattr(3), null);
    rptbegin(nullptr, 83, 66, 64);
    if (print) {
      rptputs("\xda\xc4\xbf M\x81ller\n");
      rptpage();
      rptputs("\xc0\xc4\xd9\n");
    }
    rptfinish();
    close(null);
    errno = 0;
    const int made = reportpagesend(*pages);
    return std::pair{made, out};
  };
  EXPECT_EQ(run("utf8", true), std::pair(1, std::string("   ┌─┐ Müller\n\f   └─┘\n")));
  const auto [made, pdf] = run("pdf", true);
  ASSERT_EQ(made, 1);
  std::ofstream("r.pdf", std::ios::binary) << pdf;
  const std::string info = shellout("pdfinfo r.pdf");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("CALENDAR GENERATOR - DECEMBER 2026"), std::string::npos) << info;
  EXPECT_EQ(run("pdf", false).first, 0) << "nothing printed";
  EXPECT_EQ(errno, EINVAL);
}

// What the forms are made from besides: the header's page set-up, and for
// the ticklers' form the gathered list.
TEST_F(ReportExport, FormInputFollowsTheSource) {
  tickler t{};
  t.when = static_cast<TimeStamp>(datmake(126, 12, 3)) << 16;
  tickhead = &t;
  const exports::FormInput pages = forminput(form("pdf"), december);
  exports::FormInput events = forminput(form("ics"), december);
  exports::CalEvent e;
  int count = 0;
  while (events.events.next(e)) ++count;
  tickhead = nullptr;
  EXPECT_FALSE(pages.events.next) << "no events for a form of pages";
  EXPECT_EQ(count, 1);
  EXPECT_EQ(pages.margin, 3);
  EXPECT_EQ(pages.pagelen, 66);
  EXPECT_EQ(pages.title, "CALENDAR GENERATOR - DECEMBER 2026");
}

TEST_F(ReportExport, GatheredTicklersAsIcs) {
  tickler t{};
  t.when = static_cast<TimeStamp>(datmake(126, 12, 3)) << 16;
  std::snprintf(t.name, sizeof t.name, "%-20s", "Ann Smith");
  std::snprintf(t.db, sizeof t.db, "%-8s", "CLIENTS");
  t.status = 1;
  t.recno = 9;
  t.slot = 2;
  tickhead = &t;
  std::string ics;
  const int made = reportticklers(form("ics"), december, exports::stringsink(ics));
  tickhead = nullptr;
  ASSERT_EQ(made, 1);
  EXPECT_NE(ics.find("UID:CLIENTS-9-2-" + placekey(".") + "@calgen.quillmate"), std::string::npos) << ics;
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20261203"), std::string::npos) << ics;
  EXPECT_NE(ics.find("SUMMARY:Ann Smith"), std::string::npos) << ics;
}

}  // namespace
