// Gathered ticklers as iCalendar: written through the export room, read
// back by libical's parser and by calcurse.
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/ticklerevents.h"
#include "common/tempdir.h"
#include "dates/serial.h"
#include "export/ics.h"

namespace {

tickler make(int day, int hour, int minute, const char* name, const char* note1, const char* note2,
             std::uint8_t status, const char* db, std::uint32_t recno, std::uint8_t slot) {
  tickler t{};
  // Time is held in units of two seconds, since the 86400 seconds of a day would not fit the low
  // 16 bits: 09:30 is 34200 seconds, stored as 17100. A negative hour stores zero, which the
  // export takes as all day.
  const TimeStamp secs = hour < 0 ? 0 : static_cast<TimeStamp>((hour * 3600 + minute * 60) / 2);
  // The year counts from 1900, so 126 is 2026; the day serial fills the upper 16 bits, above the
  // time.
  t.when = static_cast<TimeStamp>(datmake(126, 12, static_cast<std::int16_t>(day))) << 16 | secs;
  std::snprintf(t.name, sizeof t.name, "%-20s", name);
  std::snprintf(t.company, sizeof t.company, "%-20s", "Acme, Inc.; Sales");
  // Unlike the other texts this note is not padded with blanks. The expected summaries hold no
  // padding, so the export has to trim the padded ones.
  std::snprintf(t.note1, sizeof t.note1, "%s", note1);
  std::snprintf(t.note2, sizeof t.note2, "%-20s", note2);
  t.status = status;
  std::snprintf(t.db, sizeof t.db, "%-8s", db);
  t.recno = recno;
  t.slot = slot;
  return t;
}

struct Want {
  const char* uid;
  const char* summary;
  const char* description;
  const char* categories;  // joined by "|"
  const char* start;       // as icaltime_as_ical_string gives it
};

// Freeing the calendar frees the components inside it as well, so the event pointers the tests
// take from it are borrowed and end with it.
struct ComponentFree { void operator()(icalcomponent* c) const { icalcomponent_free(c); } };

// An event's categories can come back from the parser as several properties, so all are walked and
// joined in file order, as in "Done: NO|CLIENTS".
std::string categories(icalcomponent* ev) {
  std::string out;
  for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_CATEGORIES_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(ev, ICAL_CATEGORIES_PROPERTY))
    out += (out.empty() ? "" : "|") + std::string(icalproperty_get_categories(p));
  return out;
}

// The calendar of the list from `head`, as the export writes it.
std::string icstext(const tickler* head, const std::string& tzid, std::time_t stamp) {
  std::string text;
  EXPECT_TRUE(exports::icswrite(ticklerevents(head, "0123456789abcdef"), tzid, stamp, exports::stringsink(text)));
  return text;
}

class TicklerIcs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The escapes are code page 437 bytes, as a contact record holds them: 0x90 is É and 0x81 is
    // ü. The empty fields check that no blank line or gap comes out for them.
    details = tkdetails{"12 Rue de l'\x90glise", "", "Z\x81rich, ZH 8001", "555-0100", "", "555-0199"};
    // The entries cover a timed tickler, an all-day one, one with contact details and one without
    // a name; each of the first three also has a different status.
    list = {make(3, 9, 30, "M\x81ller, J\x81rgen", "Call", "caf\x82, cr\x8ame; ok", 2, "CLIENTS", 17, 4),
            make(3, -1, 0, "Smith; Ann", "", "", 1, "CLIENTS", 2, 0),
            make(24, 17, 2, "O'Neil", "Meet", "", 3, "VENDORS", 40000, 14),
            make(24, 18, 0, "", "Ship", "Pallets", 2, "VENDORS", 5, 0)};
    list[2].details = &details;
    // The links point into the vector's own storage, so the list must not grow or be reordered
    // after this.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i].next = &list[i + 1];
  }
  tkdetails details{};
  std::vector<tickler> list;
};

TEST_F(TicklerIcs, RoundTripThroughLibical) {
  // Listed in the order of the tickler list. A UID is database, record number, slot and directory
  // key, so the first entry gives CLIENTS-17-4 and then the key. Only the third has details, and
  // only its description carries company, address and telephones.
  const Want want[] = {
      {"CLIENTS-17-4-0123456789abcdef@calgen.quillmate", "Müller, Jürgen - Call café, crème; ok", "Done: NO", "Done: NO|CLIENTS",
       "20261203T093000"},
      {"CLIENTS-2-0-0123456789abcdef@calgen.quillmate", "Smith; Ann", "Done: YES", "Done: YES|CLIENTS", "20261203"},
      {"VENDORS-40000-14-0123456789abcdef@calgen.quillmate", "O'Neil - Meet",
       "Done: N/A\nAcme, Inc.; Sales\n12 Rue de l'Église\nZürich, ZH 8001\n555-0100   555-0199", "Done: N/A|VENDORS",
       "20261224T170200"},
      // a contact without a name: its notes alone
      {"VENDORS-5-0-0123456789abcdef@calgen.quillmate", "Ship Pallets", "Done: NO", "Done: NO|VENDORS", "20261224T180000"},
  };
  const std::string text = icstext(&list[0], "Europe/Berlin", 1798000000);
  std::unique_ptr<icalcomponent, ComponentFree> cal(icalparser_parse_string(text.c_str()));
  ASSERT_NE(cal, nullptr);
  // The parser keeps going past a bad line and records the error in the tree, so a calendar that
  // is not null does not yet prove the text well formed.
  EXPECT_EQ(icalcomponent_count_errors(cal.get()), 0);
  icalcomponent* vtz = icalcomponent_get_first_component(cal.get(), ICAL_VTIMEZONE_COMPONENT);
  ASSERT_NE(vtz, nullptr);
  EXPECT_STREQ(icalproperty_get_tzid(icalcomponent_get_first_property(vtz, ICAL_TZID_PROPERTY)), "Europe/Berlin");
  icalcomponent* ev = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
  for (const Want& w : want) {
    ASSERT_NE(ev, nullptr) << w.uid;
    EXPECT_STREQ(icalcomponent_get_uid(ev), w.uid);
    EXPECT_STREQ(icalcomponent_get_summary(ev), w.summary);
    EXPECT_STREQ(icalcomponent_get_description(ev), w.description);
    EXPECT_EQ(categories(ev), w.categories);
    icalproperty* start = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
    EXPECT_STREQ(icaltime_as_ical_string(icalproperty_get_dtstart(start)), w.start);
    icalparameter* tzid = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER);
    // A bare date such as 20261203 has eight characters, a date with a time fifteen; only the
    // latter may name a zone.
    if (std::strlen(w.start) > 8) {
      ASSERT_NE(tzid, nullptr);
      EXPECT_STREQ(icalparameter_get_tzid(tzid), "Europe/Berlin");
    } else {
      EXPECT_EQ(tzid, nullptr);  // all day: a date, no zone
    }
    ev = icalcomponent_get_next_component(cal.get(), ICAL_VEVENT_COMPONENT);
  }
  // No event may be left over once each wanted one has been matched.
  EXPECT_EQ(ev, nullptr);
  // The same ticklers give the same file, UIDs and all.
  EXPECT_EQ(icstext(&list[0], "Europe/Berlin", 1798000000), text);
}

TEST_F(TicklerIcs, WithoutAKnownZoneTimesAreUtc) {
  // With no zone name given, the export converts by the process's local time. Berlin is one hour
  // ahead of UTC in December, so 09:30 is written as 08:30Z, while the all-day date must not
  // shift.
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  const std::string text = icstext(&list[0], "", 1798000000);
  EXPECT_EQ(text.find("VTIMEZONE"), std::string::npos);
  EXPECT_NE(text.find("DTSTART:20261203T083000Z"), std::string::npos) << text;
  EXPECT_NE(text.find("DTSTART;VALUE=DATE:20261203"), std::string::npos);
  EXPECT_EQ(exports::localzone(), "Europe/Berlin");
  // TZ may also be a colon and a path into the zone database; the zone name is then the part after
  // zoneinfo.
  setenv("TZ", ":/usr/share/zoneinfo/America/New_York", 1);
  EXPECT_EQ(exports::localzone(), "America/New_York");
}

// A second reader: calcurse imports the file into a scratch directory and
// lists the day with the local times it read.
TEST_F(TicklerIcs, CalcurseImportsIt) {
  TempDir dir("icstest");
  // Another test may have left a different zone in the environment, and calcurse inherits this one
  // when it is started below.
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  std::ofstream("ticklers.ics", std::ios::binary)
      << icstext(&list[0], exports::localzone(), std::time(nullptr));
  std::filesystem::create_directory("cal");
  // Both runs name the scratch directory, which keeps them off the user's own calendar, and the
  // listing runs only if the import succeeded.
  const std::string run = "calcurse -D cal -i ticklers.ics >import.txt 2>&1 && "
                          "calcurse -D cal -Q --from 12/01/2026 --days 31 >list.txt 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0);
  std::ifstream in("list.txt");
  const std::string listed{std::istreambuf_iterator<char>(in), {}};
  for (const char* seen : {"12/03/26:", "09:30 -> 09:30", "Müller, Jürgen - Call café, crème; ok", "* Smith; Ann",
                           "12/24/26:", "17:02 -> 17:02", "O'Neil - Meet", "18:00 -> 18:00", "Ship Pallets"})
    EXPECT_NE(listed.find(seen), std::string::npos) << seen << " in\n" << listed;
  std::ifstream report("import.txt");
  const std::string imported{std::istreambuf_iterator<char>(report), {}};
  // The three timed ticklers count as appointments, the all-day one as an event.
  EXPECT_NE(imported.find("3 apps / 1 event / 0 todos / 0 skipped"), std::string::npos) << imported;
}

// Texts longer than the report's columns come whole when gathering kept
// them so: folded at 75 octets, never inside a character, and read back as
// they were.
TEST_F(TicklerIcs, WholeTextsFoldedAndReadBack) {
  tkcontactwhole contact{};
  // The literal is split after 0x81 because the following "de" are hex digits and would be read as
  // part of the escape.
  std::snprintf(contact.name, sizeof contact.name, "%s",
                "Dr. Hans-Joachim M\x81ller-L\x81" "denscheidt von und zu Wolkenstein");
  std::snprintf(contact.company, sizeof contact.company, "%s", "Acme Caf\x82 \x90lite Beteiligungsgesellschaft mbH");
  std::snprintf(contact.cityline, sizeof contact.cityline, "%s", "Garmisch-Partenkirchen, Oberbayern 82467-1234");
  tkwhole whole{&contact, {}};
  std::snprintf(whole.note2, sizeof whole.note2, "%s", "Check the order status \x82\x82\x82\x82\x82\x82\x82");
  list[2].whole = &whole;
  const std::string text = icstext(&list[0], "Europe/Berlin", 1798000000);
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
    const std::string line = text.substr(from, end - from);
    EXPECT_LE(line.size(), 75u) << line;
    // At the end of the text there is no next line, so the carriage return stands in; it is not a
    // blank and passes as no fold.
    const auto next = static_cast<unsigned char>(text[end + 2 < text.size() ? end + 2 : end]);
    if (next == ' ') {
      // A UTF-8 continuation byte has 10 as its top bits. Were é, C3 A9, split by a fold, A9 would
      // follow the blank and the mask would give 0x80.
      EXPECT_NE(static_cast<unsigned char>(text[end + 3]) & 0xC0, 0x80) << "a fold inside a character";
    }
  }
  std::unique_ptr<icalcomponent, ComponentFree> cal(icalparser_parse_string(text.c_str()));
  ASSERT_NE(cal, nullptr);
  icalcomponent* ev = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
  // Two steps on from the first event is the third, the entry that was given the whole texts.
  for (int i = 0; i < 2 && ev != nullptr; ++i) ev = icalcomponent_get_next_component(cal.get(), ICAL_VEVENT_COMPONENT);
  ASSERT_NE(ev, nullptr);
  // Name and second note come from the whole texts, "Meet" from the tickler itself. In the
  // description below, company and city line are the whole ones, while street and telephones still
  // come from the details.
  EXPECT_STREQ(icalcomponent_get_summary(ev),
               "Dr. Hans-Joachim Müller-Lüdenscheidt von und zu Wolkenstein - Meet Check the order status "
               "ééééééé");
  EXPECT_STREQ(icalcomponent_get_description(ev),
               "Done: N/A\nAcme Café Élite Beteiligungsgesellschaft mbH\n12 Rue de l'Église\n"
               "Garmisch-Partenkirchen, Oberbayern 82467-1234\n555-0100   555-0199");
}

// The UIDs are marked with the directory: the same for one directory
// however it is named, another for another directory.
TEST(TicklerUids, MarkedWithTheDirectory) {
  TempDir dir("uidtest");
  std::filesystem::create_directories("one/office");
  std::filesystem::create_directories("two/office");
  // The link's target is relative to the directory holding the link, so it leads to the same place
  // as the first path.
  std::filesystem::create_directory_symlink("one/office", "link");
  const std::string one = placekey("one/office");
  EXPECT_EQ(one.size(), 16u);
  EXPECT_EQ(one.find_first_not_of("0123456789abcdef"), std::string::npos) << one;
  EXPECT_EQ(placekey("link"), one);
  EXPECT_EQ(placekey(std::filesystem::absolute("one/./office").string()), one);
  // Both directories end in "office", so the key has to depend on more than the last part of the
  // path.
  EXPECT_NE(placekey("two/office"), one);
}

}  // namespace
