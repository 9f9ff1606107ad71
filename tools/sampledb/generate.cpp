/*
 * Builds sample databases in memory: contacts, their ticklers, and one list of reminders shared by
 * all databases. generate runs one Builder over the database numbers, and each database gets its
 * own random generator, so its contents do not depend on how many others are made. Within a
 * database the contacts come first, then a fixed set of ticklers covering chosen cases, then
 * random ones up to the requested number. Since the generator is a single stream of draws, adding
 * or removing a draw changes what follows it in that database.
 */
#include "generate.h"

#include <array>
#include <cstdio>

namespace sampledb {
namespace {

// splitmix64: small, fast and the same on every platform, unlike the
// standard library's distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // n must be positive, as it is the divisor; the result lies between 0 and n - 1.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // chance(15) holds for the draws 0 to 14 out of 0 to 99.
  bool chance(int percent) { return below(100) < percent; }
  template <std::size_t N>
  const char* pick(const std::array<const char*, N>& list) { return list[static_cast<std::size_t>(below(N))]; }

 private:
  std::uint64_t state_;
};

// In these tables the stated size must equal the number of strings. With fewer strings the rest
// would be null pointers, which pick could hand out.
constexpr std::array<const char*, 8> dbnames = {"ACME", "CLIENTS", "FRIENDS", "SUPPLIER",
                                                "PRESS", "BOARD", "VENDORS", "STAFF"};
constexpr std::array<const char*, 16> firstnames = {
    "Anna", "Bill", "Carla", "David", "Erin", "Frank", "Grace", "Henry",
    "Irene", "Jack", "Karen", "Louis", "Maria", "Nick", "Olga", "Peter"};
constexpr std::array<const char*, 16> lastnames = {
    "Adams", "Baker", "Chen", "Dubois", "Evans", "Fischer", "Garcia", "Hughes",
    "Ivanova", "Jensen", "Kowalski", "Larsen", "Moreau", "Novak", "O'Brien", "Petrov"};
constexpr std::array<const char*, 12> companies = {
    "Acme Tools Inc.", "Blue Harbor Ltd", "Cedar & Pine Co.", "Delta Freight",
    "Evergreen Foods", "Fairview Clinic", "Granite Builders", "Horizon Travel",
    "Ironwood Press", "Juniper Software", "Keystone Bank", "Lakeside Realty"};
constexpr std::array<const char*, 10> streets = {
    "Main Street", "Oak Avenue", "Elm Road", "Harbor Drive", "Mill Lane",
    "Park Place", "River Road", "Hill Street", "Station Road", "Lake View"};
constexpr std::array<const char*, 8> cities = {"Springfield", "Riverton", "Lakewood", "Fairfax",
                                               "Greenville", "Madison", "Salem", "Clinton"};
constexpr std::array<const char*, 8> states = {"IL", "NY", "CA", "TX", "OH", "WA", "MA", "OR"};
// notes1 and notes2 are read with the same index, so they must stay equally long and in matching
// order.
constexpr std::array<const char*, 10> notes1 = {"Call", "Meeting", "Lunch", "Invoice", "Follow up",
                                                "Birthday", "Renewal", "Quote", "Visit", "Demo"};
constexpr std::array<const char*, 10> notes2 = {
    "Discuss the new contract", "Send the price list", "Confirm the delivery date",
    "Ask about the open invoice", "Bring the samples", "Review last quarter",
    "Book the meeting room", "Check the order status", "Renew the service plan",
    "Thank them for the referral"};

// The format may use up to two int values; one it does not use is ignored. Results longer than 63
// characters are cut off.
std::string fmt(const char* format, int a, int b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

std::string dbname(int index) {
  // The names run out after eight databases; index 8 becomes "DB008".
  if (index < static_cast<int>(dbnames.size())) return dbnames[static_cast<std::size_t>(index)];
  return fmt("DB%03d", index);
}

struct Span {
  int year, month;
};

// Wraps at most once, so by must lie between -12 and 12. Month 1 shifted by -1 becomes 0, then
// month 12 of the year before.
Span shifted(const Options& o, int by) {
  int m = o.month + by, y = o.year;
  if (m < 1) m += 12, --y;
  if (m > 12) m -= 12, ++y;
  return {y, m};
}

// The holidays of every year the ticklers fall in: the months around the
// chosen one may lie in the year before or after it.
std::vector<Holiday> specialdays(const Options& o) {
  std::vector<Holiday> days;
  // For a January the month before lies in the previous year, so the holidays of two years are
  // collected; for a June one year is enough.
  for (int y = shifted(o, -1).year; y <= shifted(o, 1).year; ++y) {
    const std::vector<Holiday> h = holidays(y);
    days.insert(days.end(), h.begin(), h.end());
  }
  return days;
}

// Settings follow from the index alone, apart from the special days, so neighbouring databases
// differ in a predictable way: line ends alternate, and indexes 2, 5 and 8 get tall reports.
HeaderSettings headerfor(int index, const Options& o) {
  HeaderSettings h;
  h.colourscheme = static_cast<std::uint8_t>(index == 0 ? 2 : index % 11);
  h.lineend = index % 2 == 0 ? "\r\n" : "\n";
  h.tallreports = static_cast<std::uint8_t>(index % 3 == 2);
  h.leftmargin = static_cast<std::int8_t>(index % 5);
  h.prnstrings = static_cast<std::uint8_t>(index % 4 != 3);
  h.prninit = "\x1b@";
  h.prnreset = "\x1b@\x0c";
  h.specialdays = specialdays(o);
  return h;
}

std::string phone(Random& rng) {
  // Gives numbers such as "(555) 123-0456": the middle part is 100 to 999, the last is padded to
  // four digits.
  return fmt("(555) %03d-", 100 + rng.below(900)) + fmt("%04d", rng.below(10000));
}

// Contact 0 of every database is complete, contact 1 a company without a
// person, contact 2 a person without address and phones; the rest vary.
Contact makecontact(Random& rng, int index) {
  Contact c;
  // The draw is made only for contacts above 2, because the conditions short-circuit; the first
  // three use up fewer random numbers.
  const bool companyonly = index == 1 || (index > 2 && rng.chance(15));
  const bool bare = index == 2;
  c.company = companyonly || rng.chance(60) ? rng.pick(companies) : "";
  if (companyonly) {
    // The leading dash marks a contact without a person; shown tests for it and prints the company
    // instead.
    c.name = "-" + c.company;
  } else {
    c.name = rng.pick(lastnames);
    c.name2 = rng.pick(firstnames);
  }
  if (!bare && (index == 0 || rng.chance(75))) {
    // Some address lines are all blanks, as an emptied field is stored.
    c.addr1 = index > 2 && rng.chance(10) ? "          " : fmt("%d ", 1 + rng.below(999)) + rng.pick(streets);
    if (index == 0 || rng.chance(30)) c.addr2 = fmt("Suite %d", 100 + rng.below(900));
    c.city = rng.pick(cities);
    c.state = rng.pick(states);
    c.zip = fmt("%05d", 10000 + rng.below(89999));
  }
  // Phones fill from the first field on, so a contact with two has phone1 and phone2 and no gap.
  const int phones = bare ? 0 : index == 0 ? 3 : rng.below(4);
  if (phones > 0) c.phone1 = phone(rng);
  if (phones > 1) c.phone2 = phone(rng);
  if (phones > 2) c.phone3 = phone(rng);
  return c;
}

// Most ticklers fall in the chosen month, the others in the months around.
std::uint16_t pickday(Random& rng, const Options& o) {
  const int roll = rng.below(10);
  // Rolls 0 to 5 give the chosen month, 6 and 7 the month before, 8 and 9 the month after: 60, 20
  // and 20 percent.
  const Span s = shifted(o, roll < 6 ? 0 : roll < 8 ? -1 : 1);
  return dayserial(s.year, s.month, 1 + rng.below(monthdays(s.year, s.month)));
}

std::uint32_t picktime(Random& rng, std::uint16_t day) {
  // Hour and minute 0 serve as "no time"; timed ticklers fall on quarter hours from 8:00 to 17:45.
  if (rng.chance(40)) return timestamp(day, 0, 0);
  return timestamp(day, 8 + rng.below(10), 15 * rng.below(4));
}

TickStatus pickstatus(Random& rng) {
  const int roll = rng.below(20);
  // Out of 20 rolls, 10 are not done, 7 done and 3 not applicable.
  return roll < 10 ? TickStatus::notdone : roll < 17 ? TickStatus::done : TickStatus::notapplicable;
}

std::string shown(const Contact& c) {
  return c.name[0] == '-' ? c.company : c.name2 + " " + c.name;
}

class Builder {
 public:
  Builder(const Options& o, SampleSet& set) : o_(o), set_(set) {}

  void database(int index) {
    // The month number is multiplied by 7919, so for one seed two months cannot share a generator
    // seed while there are fewer than 7919 databases.
    Random rng(o_.seed * 0x100000001B3ull + static_cast<std::uint64_t>(o_.year * 12 + o_.month) * 7919 +
               static_cast<std::uint64_t>(index));
    Database db{dbname(index), headerfor(index, o_), {}, {}};
    for (int k = 0; k < o_.contacts; ++k) db.contacts.push_back(makecontact(rng, k));
    set_.databases.push_back(std::move(db));
    // Taken after the move, since db is empty by then. The reference stays valid because no
    // database is added before this call ends.
    Database& d = set_.databases.back();
    fixedticklers(d);
    // The fixed ticklers count towards the requested number: with 50 asked for, 40 are random.
    // With fewer than 10 asked for, the fixed ones are still made.
    for (int t = fixedcount_; t < o_.ticklers; ++t) randomtickler(rng, d);
    // Contacts 0 to 2 are spared, so the special cases made for them survive in each database.
    // Deletion is only noted here; the ticklers and reminders stay.
    for (int k = 3; k < o_.contacts; ++k)
      if (rng.chance(6)) d.deleted.push_back(k);
  }

 private:
  // Every status with and without a time in the chosen month, two ticklers
  // of one contact on one day, and a date and time shared by every database.
  void fixedticklers(Database& d) {
    if (d.contacts.empty()) return;
    const std::uint16_t first = dayserial(o_.year, o_.month, 1);
    const TickStatus all[] = {TickStatus::done, TickStatus::notdone, TickStatus::notapplicable};
    int n = 0;
    for (int s = 0; s < 3; ++s)
      for (int timed = 0; timed < 2; ++timed, ++n)
        add(d, n % static_cast<int>(d.contacts.size()),
            timestamp(static_cast<std::uint16_t>(first + 2 * n), timed ? 10 + s : 0, 0), all[s]);
    // The later time is added first, so slot order and time order differ on this day.
    add(d, 0, timestamp(static_cast<std::uint16_t>(first + 13), 14, 0), TickStatus::notdone);
    add(d, 0, timestamp(static_cast<std::uint16_t>(first + 13), 9, 0), TickStatus::notdone);
    add(d, 0, timestamp(static_cast<std::uint16_t>(first + 14), 10, 0), TickStatus::notdone);
    const int slot = add(d, 0, timestamp(static_cast<std::uint16_t>(first + 20), 11, 0), TickStatus::notdone);
    // Leaves an outdated reminder in each database where the slot was found, without waiting for a
    // random move. Day 22 is the latest fixed day, so all of them fit in any month.
    if (slot >= 0) move(d, 0, slot, timestamp(static_cast<std::uint16_t>(first + 21), 11, 30));
    fixedcount_ = n + 4;
  }

  void randomtickler(Random& rng, Database& d) {
    const int who = rng.below(static_cast<int>(d.contacts.size()));
    const std::uint16_t day = pickday(rng, o_);
    const int slot = add(d, who, picktime(rng, day), pickstatus(rng));
    // Now and then the contact manager moved a tickler and left its old
    // reminder behind: the old one no longer matches the slot.
    if (slot >= 0 && rng.chance(5)) move(d, who, slot, picktime(rng, pickday(rng, o_)));
  }

  // Adds a reminder for the new time and leaves the earlier one in the list, where its time no
  // longer matches the tickler.
  void move(Database& d, int who, int slot, std::uint32_t when) {
    d.contacts[static_cast<std::size_t>(who)].ticklers[static_cast<std::size_t>(slot)].when = when;
    set_.reminders.push_back(reminder(d, who, slot));
  }

  // Puts a tickler in the contact's first free slot and adds its reminder;
  // the slot, or -1 when the contact has no free slot.
  int add(Database& d, int who, std::uint32_t when, TickStatus status) {
    Contact& c = d.contacts[static_cast<std::size_t>(who)];
    for (int k = 0; k < tickslots; ++k) {
      Tickler& t = c.ticklers[static_cast<std::size_t>(k)];
      if (t.status != TickStatus::empty) continue;
      // Derived from the time and the slot instead of a random draw, so the choice of notes does
      // not shift the random sequence.
      const int note = static_cast<int>((when >> 16) + static_cast<std::uint32_t>(k)) % 10;
      t = Tickler{when, notes1[static_cast<std::size_t>(note)], notes2[static_cast<std::size_t>(note)], status};
      // Must follow the assignment above, because reminder copies its time and note from the slot.
      set_.reminders.push_back(reminder(d, who, k));
      return k;
    }
    return -1;
  }

  static Reminder reminder(const Database& d, int who, int slot) {
    const Contact& c = d.contacts[static_cast<std::size_t>(who)];
    const Tickler& t = c.ticklers[static_cast<std::size_t>(slot)];
    // Contact 0 becomes number 2, since record 1 of a data file is its header record. The database
    // name tells reminders in the shared list apart.
    return {t.when, static_cast<std::uint32_t>(who + 2), static_cast<std::uint8_t>(slot), shown(c), t.note1, d.name};
  }

  const Options& o_;
  SampleSet& set_;
  int fixedcount_ = 0;
};

}  // namespace

SampleSet generate(const Options& options) {
  SampleSet set;
  Builder b(options, set);
  for (int i = 0; i < options.databases; ++i) b.database(i);
  return set;
}

}  // namespace sampledb
