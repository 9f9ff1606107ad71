// The generated sample sets: deterministic, and holding every case the
// calendar generator must cope with.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "generate.h"
#include "records.h"

using namespace sampledb;

namespace {

// March keeps the months on either side, February and April, in the same year, so the tests using
// these options need no year change in their date ranges.
Options march2026() {
  Options o;
  o.seed = 7;
  o.month = 3;
  o.year = 2026;
  return o;
}

// A time stamp holds the day serial in its upper 16 bits and the time of day in the lower 16, so
// the shift drops the time.
std::uint16_t dayof(std::uint32_t when) { return static_cast<std::uint16_t>(when >> 16); }

// Follows a reminder back to the tickler it was made from. Record numbers start at 1 and one
// record precedes the contacts, so recno 2 is contacts[0]. The lookup goes by name and relies on
// unique database names; an unknown name or an index out of range throws, which fails the test
// instead of reading past a vector.
const Tickler& slotof(const SampleSet& set, const Reminder& r) {
  for (const Database& d : set.databases)
    if (d.name == r.db) return d.contacts.at(r.recno - 2).ticklers.at(r.slot);
  throw std::out_of_range(r.db);
}

}  // namespace

TEST(SampleCalendar, DaySerialsAndMonthLengths) {
  EXPECT_EQ(dayserial(1900, 1, 1), 1);
  // 31 days of January and 28 of February put March 1 at serial 60; counting 1900 as a leap year
  // would give 61.
  EXPECT_EQ(dayserial(1900, 3, 1), 60) << "1900 is no leap year";
  // The serial must fit the 16-bit day of a time stamp, whose largest value is 65535.
  EXPECT_EQ(dayserial(2078, 12, 31), 65379);
  EXPECT_EQ(monthdays(2024, 2), 29);
  EXPECT_EQ(monthdays(2100, 2), 28);
  EXPECT_EQ(monthdays(2000, 2), 29);
  EXPECT_EQ(monthdays(2026, 4), 30);
}

TEST(SampleCalendar, HolidaysOf2026) {
  const std::vector<Holiday> h = holidays(2026);
  // The holidays tied to a weekday are written out for 2026, so these dates hold for no other year
  // without checking. The order matters too, since the entries are compared by index.
  const std::tuple<const char*, int, int> want[] = {
      {"New Year", 1, 1},   {"M.L. King", 1, 19}, {"Presidents", 2, 16}, {"Memorial", 5, 25},
      {"July 4th", 7, 4},   {"Labor Day", 9, 7},  {"Columbus", 10, 12},  {"Veterans", 11, 11},
      {"Thanksgiv.", 11, 26}, {"Christmas", 12, 25}};
  // The extra entry is the one range, December 24 to 31, which comes last and is checked after the
  // loop. The assertion stops the test before the loop could index a shorter list.
  ASSERT_EQ(h.size(), std::size(want) + 1);
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const auto [name, month, day] = want[i];
    EXPECT_EQ(h[i].name, name);
    EXPECT_EQ(h[i].first, dayserial(2026, month, day)) << name;
    EXPECT_EQ(h[i].last, h[i].first) << name;
    // The header record keeps ten characters of a holiday name, so a longer one would be cut.
    EXPECT_LE(h[i].name.size(), 10u);
  }
  EXPECT_EQ(h.back().first, dayserial(2026, 12, 24));
  EXPECT_EQ(h.back().last, dayserial(2026, 12, 31));
}

// Two separate runs are compared through their built records, which covers the fields as they are
// stored. The reminder counts are asserted first because the loop indexes both sets.
TEST(SampleSetTest, SameSeedAndMonthGiveTheSameSet) {
  const SampleSet a = generate(march2026());
  const SampleSet b = generate(march2026());
  ASSERT_EQ(a.reminders.size(), b.reminders.size());
  for (std::size_t i = 0; i < a.reminders.size(); ++i)
    EXPECT_EQ(reminderrecord(a.reminders[i]), reminderrecord(b.reminders[i]));
  for (std::size_t d = 0; d < a.databases.size(); ++d)
    for (std::size_t k = 0; k < a.databases[d].contacts.size(); ++k)
      EXPECT_EQ(contactrecord(a.databases[d].contacts[k]), contactrecord(b.databases[d].contacts[k]));
  Options other = march2026();
  other.seed = 8;
  // Contact 5 is used because the first three contacts have fixed roles in each database; a later
  // one is expected to vary with the seed.
  EXPECT_NE(contactrecord(generate(other).databases[0].contacts[5]), contactrecord(a.databases[0].contacts[5]));
}

TEST(SampleSetTest, SizesFollowTheOptions) {
  Options o = march2026();
  o.databases = 12;
  o.contacts = 7;
  o.ticklers = 30;
  const SampleSet s = generate(o);
  ASSERT_EQ(s.databases.size(), 12u);
  std::set<std::string> names;
  for (const Database& d : s.databases) {
    EXPECT_EQ(d.contacts.size(), 7u);
    // A reminder record has room for eight characters of the database name, and a cut name would
    // no longer lead back to its database.
    EXPECT_LE(d.name.size(), 8u);
    names.insert(d.name);
  }
  EXPECT_EQ(names.size(), 12u) << "names are unique";
  // The tickler option counts per database, so 12 databases of 30 need at least 360 reminders; the
  // set may hold more.
  EXPECT_GE(s.reminders.size(), 12u * 30);
}

// Requires all 18 combinations: three months, three statuses, and a tickler with and without a
// time in each.
TEST(SampleSetTest, EveryStatusWithAndWithoutTimeInTheMonthAndAroundIt) {
  const SampleSet s = generate(march2026());
  for (int month = 2; month <= 4; ++month) {
    const std::uint16_t first = dayserial(2026, month, 1), last = dayserial(2026, month, monthdays(2026, month));
    std::set<std::pair<int, bool>> seen;
    for (const Reminder& r : s.reminders) {
      const Tickler& t = slotof(s, r);
      // Only reminders that still agree with their slot count, since a moved tickler would credit
      // its status to the wrong month. A lower half of zero means no time was given.
      if (t.when == r.when && dayof(r.when) >= first && dayof(r.when) <= last)
        seen.insert({static_cast<int>(t.status), (r.when & 0xFFFF) != 0});
    }
    for (int status = 1; status <= 3; ++status) {
      EXPECT_TRUE(seen.count({status, false})) << "month " << month << ", status " << status;
      EXPECT_TRUE(seen.count({status, true})) << "month " << month << ", status " << status;
    }
  }
}

TEST(SampleSetTest, RemindersPointAtTheirSlotsExceptTheMovedOnes) {
  const SampleSet s = generate(march2026());
  const std::uint16_t from = dayserial(2026, 2, 1), to = dayserial(2026, 4, 30);
  // Counts reminders whose slot now carries another day, which is what moving a tickler leaves
  // behind. The slot must still be in use, so a stale reminder differs only in its date.
  int stale = 0;
  for (const Reminder& r : s.reminders) {
    ASSERT_LT(r.slot, tickslots);
    EXPECT_GE(dayof(r.when), from);
    EXPECT_LE(dayof(r.when), to);
    const Tickler& t = slotof(s, r);
    EXPECT_NE(t.status, TickStatus::empty);
    if (dayof(t.when) != dayof(r.when)) ++stale;
  }
  EXPECT_GE(stale, static_cast<int>(s.databases.size())) << "each database has a moved tickler";
}

// The first three contacts have set roles: 0 is filled in, 1 has a company and a name starting
// with a dash, and 2 lacks address and phone. Deletions may start only at index 3, or these cases
// would vanish from the written files.
TEST(SampleSetTest, CompanyOnlyBareAndDeletedContacts) {
  const SampleSet s = generate(march2026());
  int deleted = 0;
  for (const Database& d : s.databases) {
    EXPECT_EQ(d.contacts[1].name[0], '-');
    EXPECT_FALSE(d.contacts[1].company.empty());
    EXPECT_TRUE(d.contacts[2].addr1.empty());
    EXPECT_TRUE(d.contacts[2].phone1.empty());
    EXPECT_FALSE(d.contacts[0].addr1.empty());
    EXPECT_FALSE(d.contacts[0].phone3.empty());
    for (int k : d.deleted) EXPECT_GE(k, 3) << "the fixed contacts stay";
    deleted += static_cast<int>(d.deleted.size());
  }
  EXPECT_GT(deleted, 0);
}

TEST(SampleSetTest, SharedDateAndTimeAcrossDatabases) {
  const SampleSet s = generate(march2026());
  const std::uint32_t shared = timestamp(dayserial(2026, 3, 15), 10, 0);
  // A set of names counts a database once, however many of its reminders fall on March 15 at
  // 10:00.
  std::set<std::string> dbs;
  for (const Reminder& r : s.reminders)
    if (r.when == shared) dbs.insert(r.db);
  EXPECT_EQ(dbs.size(), s.databases.size());
}

TEST(SampleSetTest, HolidaysOfEveryYearTheTicklersFallIn) {
  const auto named = [](const std::vector<Holiday>& days, const char* name, std::uint16_t day) {
    for (const Holiday& h : days)
      if (h.name == name && h.first == day) return true;
    return false;
  };
  const struct {
    int month;
    // Each year brings 11 entries. June reaches only from May to July and needs one year; December
    // reaches into January 2027 and January back into December 2025, so both need two years, or
    // 22.
    std::size_t entries;
  } cases[] = {{6, 11}, {12, 22}, {1, 22}};
  for (const auto& c : cases) {
    Options o = march2026();
    o.month = c.month;
    const SampleSet s = generate(o);
    const std::vector<Holiday>& days = s.databases[0].header.specialdays;
    EXPECT_EQ(days.size(), c.entries) << "month " << c.month;
    EXPECT_TRUE(named(days, "Christmas", dayserial(2026, 12, 25))) << "month " << c.month;
    // The day is compared along with the name, so the New Year of 2027 must appear for December
    // and be absent for the other two months.
    EXPECT_EQ(named(days, "New Year", dayserial(2027, 1, 1)), c.month == 12) << "month " << c.month;
    EXPECT_EQ(named(days, "Christmas", dayserial(2025, 12, 25)), c.month == 1) << "month " << c.month;
  }
}
