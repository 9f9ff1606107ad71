// Contact databases and the reminder file written byte by byte, so that a
// test says exactly which records gathering meets: NAME.dt files of contact
// records with tickler slots, and C.rem (with C.re0) through the record
// manager, keyed on the reminder's time stamp.
#pragma once

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/calendar.h"
#include "app/dbselect.h"
#include "app/gather.h"
#include "app/gathershow.h"
#include "app_fixture.h"
#include "btree/btree.h"
#include "dates/serial.h"
#include "report/reset.h"
#include "term/inputstate.h"

namespace tkfix {

inline TimeStamp stamp(DaySerial day, int hour = 0, int minute = 0) {
  return static_cast<TimeStamp>(day) << 16 | static_cast<TimeStamp>((hour * 3600 + minute * 60) / 2);
}

inline void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct Contact {
  std::array<std::uint8_t, 1932> bytes{};
  Contact& set(int off, const std::string& s) {
    std::memcpy(&bytes[static_cast<std::size_t>(off)], s.data(), s.size());
    return *this;
  }
  Contact& person(const std::string& first, const std::string& last, const std::string& company = "") {
    return set(37, first).set(16, last).set(114, company);
  }
  Contact& slot(int k, TimeStamp when, const std::string& note1, const std::string& note2, int status) {
    std::uint8_t* p = &bytes[static_cast<std::size_t>(1124 + 52 * k)];
    put32(p, when);
    std::memcpy(p + 4, note1.data(), note1.size());
    std::memcpy(p + 15, note2.data(), note2.size());
    p[46] = static_cast<std::uint8_t>(status);
    return *this;
  }
  Contact& deleted() { return set(0, "\x1b" "del\x1b"); }
};

// NAME.dt: the file header, the header record (record 1), then the contacts
// as records 2, 3, ...
inline void writedb(const std::string& name, const std::vector<Contact>& contacts) {
  std::ofstream out(name + ".dt", std::ios::binary);
  const std::vector<char> head(198 + 1932, 0);
  out.write(head.data(), static_cast<std::streamsize>(head.size()));
  for (const Contact& c : contacts)
    out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
}

struct Reminder {
  TimeStamp when;
  std::uint32_t recno;
  std::uint8_t slot;
  std::string db;
  std::string text1 = "Reminder";
  std::string text2 = "call";
};

// C.rem holding the reminders; reclen other than 84 for damaged files.
inline void writereminders(const std::vector<Reminder>& rems, std::int16_t reclen = 84) {
  dataExt = ".rem";
  indexExt = ".re";
  const IndexDesc desc[] = {{0, 4, 9}, {-1, 0, 0}};
  ASSERT_EQ(btCreate("C", reclen, desc, 1), 1);
  const int h = btOpen("C");
  ASSERT_GT(h, 0);
  for (const Reminder& r : rems) {
    std::vector<std::uint8_t> rec(static_cast<std::size_t>(reclen), 0);
    put32(rec.data(), r.when);
    put32(rec.data() + 4, r.recno);
    rec[8] = r.slot;
    std::memcpy(rec.data() + 9, r.text1.data(), r.text1.size());
    std::memcpy(rec.data() + 29, r.text2.data(), r.text2.size());
    std::memcpy(rec.data() + 40, r.db.data(), r.db.size());
    ASSERT_EQ(btAdd(h, rec.data()), 1);
  }
  ASSERT_EQ(btClose(h), 1);
}

// A report file's lines; a form feed stays at the start of the line after it.
inline std::vector<std::string> filelines(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string dump(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "[" + l + "]\n";
  return out;
}

// The database list with the given names, all selected.
inline void selectall(const std::vector<std::string>& names) {
  std::snprintf(dblist[0], sizeof dblist[0], "0404%-8s ", "<All>");
  for (std::size_t i = 0; i < names.size(); ++i)
    std::snprintf(dblist[i + 1], sizeof dblist[i + 1], "%02u04%-8.8s ", unsigned(i + 5) % 100,
                  names[i].c_str());
  dbcount = static_cast<std::int16_t>(names.size() + 1);
  for (std::size_t i = 0; i <= names.size(); ++i) dbselected[i] = 1;
}

}  // namespace tkfix

// The application bench with the terminal open and the gathering state
// fresh; the answers of March 2026, every ticklers, no option.
class TicklerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    btReset();
    gatherreset();
    fieldreset();  // an ESC left by an earlier case would stop the report
    calmonth = 3;
    calyear = 2026;
    answers = ReportAnswers{};
    answers.month = 3;
    answers.year = 2026;
    openterminal();
  }
  // The answers with the databases selected on the list, as the dialog
  // gives them.
  ReportAnswers chosen(GatherMode mode = GatherMode::month) const {
    ReportAnswers a = answers;
    a.mode = mode;
    a.databases = dbselectednames();
    return a;
  }
  // Gathering for the selected databases, on the screen.
  GatherOutcome gather(GatherMode mode = GatherMode::month) const { return gatherticklers(chosen(mode), screengather()); }
  // Gathering of the named databases over first .. last, on the screen.
  GatherOutcome gatherof(const std::vector<std::string>& names, DaySerial first, DaySerial last) const {
    ReportAnswers a = answers;
    a.databases = names;
    return gatherdbs(a, first, last, screengather());
  }
  void TearDown() override {
    gatherreset();
    AppTest::TearDown();
  }
  // The list as "db|name|note1" lines, head first.
  static std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (const tickler* e = tickhead; e; e = e->next)
      out.push_back(std::string(e->db) + "|" + e->name + "|" + e->note1);
    return out;
  }
  static constexpr DaySerial mar1 = 46081;  // 1 March 2026
  ReportAnswers answers;
};

// A report test: the channel and calendar fresh, printer pages of 66 lines.
class ReportTest : public TicklerTest {
 protected:
  void SetUp() override {
    TicklerTest::SetUp();
    rptreset();
    calendarreset();
    hdrrec.bytes[hdroff::pagelen] = 66;
  }
};
