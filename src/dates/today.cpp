#include "dates/today.h"

#include <string>

#include "dates/parse.h"
#include "dates/timestamp.h"

namespace {

// The split of serial 0: no date, but every reference valid.
DateParts nodate() {
  DateParts p;
  datsplit(0, p);
  return p;
}

DateParts record = nodate();

}  // namespace

int settoday(const char* text) {
  datsplit(timday(timnow()), record);
  if (text == nullptr) return 1;
  std::string copy(text);  // datparse edits its text in place
  const DaySerial parsed = datparse(copy.data());
  if (parsed == 0) return 0;
  datsplit(parsed, record);
  return 1;
}

DaySerial today() { return record.serial; }

const DateParts& todayparts() { return record; }

void todayreset() { record = nodate(); }
