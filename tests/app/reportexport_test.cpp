// The report in the forms of --format: the capture bytes as text, UTF-8 and
// PDF by the header's layout, and the gathered ticklers as iCalendar.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <cerrno>

#include "app/header.h"
#include "app/reportexport.h"
#include "app/startup.h"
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
  const std::string capture = "   \xda\xc4\xbf M\x81ller\r\n\f   \xc0\xc4\xd9\r\n\f";
};

TEST_F(ReportExport, FormatNames) {
  struct Case { const char* name; bool known; ReportFormat format; };
  for (const Case c : {Case{"text", true, ReportFormat::text}, Case{"utf8", true, ReportFormat::utf8},
                       Case{"pdf", true, ReportFormat::pdf}, Case{"ics", true, ReportFormat::ics},
                       Case{"PDF", false, ReportFormat::text}, Case{"", false, ReportFormat::text},
                       Case{"utf-8", false, ReportFormat::text}}) {
    ReportFormat f = ReportFormat::text;
    EXPECT_EQ(reportformat(c.name, f), c.known) << c.name;
    if (c.known) {
      EXPECT_EQ(f, c.format) << c.name;
    }
  }
}

TEST_F(ReportExport, CaptureAsTextUtf8AndPdf) {
  std::string out;
  ASSERT_EQ(reportrender(ReportFormat::text, capture, december, out), 1);
  EXPECT_EQ(out, capture);
  ASSERT_EQ(reportrender(ReportFormat::utf8, capture, december, out), 1);
  EXPECT_EQ(out, "   ┌─┐ Müller\n\f   └─┘\n");
  ASSERT_EQ(reportrender(ReportFormat::pdf, capture, december, out), 1);
  std::ofstream("r.pdf", std::ios::binary) << out;
  const std::string info = shellout("pdfinfo r.pdf");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("CALENDAR GENERATOR - DECEMBER 2026"), std::string::npos) << info;
  EXPECT_EQ(reportrender(ReportFormat::ics, capture, december, out), 0);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(reportrender(ReportFormat::pdf, "\x1b@\f", december, out), 0) << "nothing printed";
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
  const std::string ics = ticklercalendar();
  tickhead = nullptr;
  EXPECT_NE(ics.find("UID:CLIENTS-9-2@calgen.quillmate"), std::string::npos) << ics;
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20261203"), std::string::npos) << ics;
  EXPECT_NE(ics.find("SUMMARY:Ann Smith"), std::string::npos) << ics;
}

}  // namespace
