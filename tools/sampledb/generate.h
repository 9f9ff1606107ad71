// A sample set: several contact databases with ticklers around one month and
// the shared reminder file that points to them, made the same way every
// time for the same seed and month.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records.h"

namespace sampledb {

struct Options {
  std::uint32_t seed = 1;
  int month = 1;  // 1 .. 12
  int year = 2000;
  int databases = 4;
  int contacts = 40;  // per database
  int ticklers = 60;  // per database, at most 15 per contact
};

struct Database {
  std::string name;
  HeaderSettings header;
  std::vector<Contact> contacts;  // record k + 2 of NAME.dt holds contacts[k]
  std::vector<int> deleted;       // contacts deleted after all were added
};

struct SampleSet {
  std::vector<Database> databases;
  std::vector<Reminder> reminders;  // in the order they are added to C.rem
};

SampleSet generate(const Options& options);

// The day serial of a date (1 = 1 January 1900) and the number of days of
// a month.
std::uint16_t dayserial(int year, int month, int day);
int monthdays(int year, int month);

// The public holidays of a year, in the order of the special-day table.
std::vector<Holiday> holidays(int year);

}  // namespace sampledb
