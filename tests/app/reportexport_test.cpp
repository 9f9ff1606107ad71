// The report in the forms of --format: the capture bytes as text, UTF-8 and
// PDF by the header's layout, and the gathered ticklers as iCalendar.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <cerrno>

#include "app/header.h"
#include "app/gather.h"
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
  static const exports::OutputForm& form(const char* name) { return *exports::outputform(name); }
  const std::string capture = "   \xda\xc4\xbf M\x81ller\r\n\f   \xc0\xc4\xd9\r\n\f";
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

TEST_F(ReportExport, CaptureAsTextUtf8AndPdf) {
  std::string out;
  ASSERT_EQ(reportrender(form("text"), capture, december, out), 1);
  EXPECT_EQ(out, capture);
  ASSERT_EQ(reportrender(form("utf8"), capture, december, out), 1);
  EXPECT_EQ(out, "   ┌─┐ Müller\n\f   └─┘\n");
  ASSERT_EQ(reportrender(form("pdf"), capture, december, out), 1);
  std::ofstream("r.pdf", std::ios::binary) << out;
  const std::string info = shellout("pdfinfo r.pdf");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("CALENDAR GENERATOR - DECEMBER 2026"), std::string::npos) << info;
  errno = 0;
  EXPECT_EQ(reportrender(form("pdf"), "\x1b@\f", december, out), 0) << "nothing printed";
  EXPECT_EQ(errno, EINVAL);
}

// What the forms are made from: the stream for the stream's forms, the
// gathered list for the ticklers' form, and the header's page set-up.
TEST_F(ReportExport, FormInputFollowsTheSource) {
  tickler t{};
  t.when = static_cast<TimeStamp>(datmake(126, 12, 3)) << 16;
  tickhead = &t;
  const exports::FormInput stream = forminput(form("pdf"), capture, december);
  const exports::FormInput events = forminput(form("ics"), capture, december);
  tickhead = nullptr;
  EXPECT_EQ(stream.stream, capture);
  EXPECT_TRUE(stream.events.empty());
  EXPECT_TRUE(events.stream.empty());
  EXPECT_EQ(events.events.size(), 1u);
  EXPECT_EQ(stream.margin, 3);
  EXPECT_EQ(stream.pagelen, 66);
  EXPECT_EQ(stream.title, "CALENDAR GENERATOR - DECEMBER 2026");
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
  const int made = reportrender(form("ics"), "", december, ics);
  tickhead = nullptr;
  ASSERT_EQ(made, 1);
  EXPECT_NE(ics.find("UID:CLIENTS-9-2@calgen.quillmate"), std::string::npos) << ics;
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20261203"), std::string::npos) << ics;
  EXPECT_NE(ics.find("SUMMARY:Ann Smith"), std::string::npos) << ics;
}

}  // namespace
