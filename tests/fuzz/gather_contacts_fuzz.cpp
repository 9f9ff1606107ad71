// fuzz-libs: app
// Reminders and contact records from arbitrary bytes, gathered as a report
// gathers them. The input starts with six bytes: the status filter (low two
// bits, 1 + n) and the details option (bit 7); the reminder record length
// (9 + n % 96, so lengths the walk refuses come too); the number of
// reminders (n % 8); the first day of the range (16 bits) and its length in
// days. The reminders follow, one record length each, and the rest is the
// contact data file. It is named after the first reminder's database when
// that is a plain name (letters, digits, "_"), as the contact manager would
// have it, and gathered under that name in the case bit 6 picks. Every
// entry of the list must then be in order, in the range, pass the filter,
// and hold texts that end inside their fields at the widths they promise.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/gather.h"
#include "btree/btree.h"
#include "fuzzkit.h"
#include "pc/dosfile.h"
#include "pc/scripted.h"
#include "term/reset.h"
#include "term/screen.h"

using fuzzkit::check;

namespace {

constexpr std::size_t head = 6;
constexpr std::size_t dboffset = 40;

struct Plan {
  int filter;
  bool details;
  bool lower;
  int reclen;
  std::size_t reminders;
  DaySerial first;
  DaySerial last;
};

Plan plan(const std::uint8_t* data) {
  Plan p{};
  p.filter = 1 + (data[0] & 3);
  p.details = (data[0] & 0x80) != 0;
  p.lower = (data[0] & 0x40) != 0;
  p.reclen = 9 + data[1] % 96;
  p.reminders = data[2] % 8;
  p.first = static_cast<DaySerial>(data[3] | data[4] << 8);
  p.last = static_cast<DaySerial>(std::min(0xFFFF, p.first + data[5]));
  return p;
}

// The first reminder's database name, when it could name a file here.
std::string plainname(const std::uint8_t* rec, int reclen) {
  std::string name;
  for (int i = static_cast<int>(dboffset); i < std::min(reclen, remlen) && rec[i]; ++i) {
    if (!std::isalnum(rec[i]) && rec[i] != '_') return "";
    name += static_cast<char>(rec[i]);
  }
  if (!pc::dosdevicename(name).empty()) return "";
  return name;
}

bool writereminders(const std::uint8_t* recs, const Plan& p) {
  std::remove("C.rem");
  std::remove("C.re0");
  dataExt = ".rem";
  indexExt = ".re";
  const IndexDesc desc[] = {{0, 4, 9}, {-1, 0, 0}};
  if (btCreate("C", static_cast<std::int16_t>(p.reclen), desc, 1) != 1) return false;
  const int h = btOpen("C");
  check(h > 0);
  for (std::size_t i = 0; i < p.reminders; ++i) btAdd(h, recs + i * static_cast<std::size_t>(p.reclen));
  check(btClose(h) == 1);
  return true;
}

// A field's text ends inside it and is exactly `width` characters wide
// (or at most that when `width` is negative).
void text(const char* field, std::size_t size, int width) {
  const std::size_t n = strnlen(field, size);
  check(n < size);
  check(width < 0 ? n <= static_cast<std::size_t>(-width) : n == static_cast<std::size_t>(width));
}

void checkentry(const tickler& e, const Plan& p) {
  const DaySerial day = static_cast<DaySerial>(e.when >> 16);
  check(day >= p.first && day <= p.last);
  check(p.filter == 4 || e.status == p.filter);
  text(e.name, sizeof e.name, 20);
  text(e.company, sizeof e.company, 20);
  text(e.note1, sizeof e.note1, -10);
  text(e.note2, sizeof e.note2, 20);
  text(e.db, sizeof e.db, 8);
  check(p.details || e.details == nullptr);
  if (!e.details) return;
  const tkdetails& d = *e.details;
  text(d.addr1, sizeof d.addr1, -30);
  text(d.addr2, sizeof d.addr2, -30);
  text(d.cityline, sizeof d.cityline, -50);
  text(d.phone1, sizeof d.phone1, -20);
  text(d.phone2, sizeof d.phone2, -20);
  text(d.phone3, sizeof d.phone3, -20);
}

void checklist(const Plan& p) {
  std::uint32_t n = 0;
  const tickler* last = nullptr;
  for (const tickler* e = tickhead; e; last = e, e = e->next, ++n) {
    checkentry(*e, p);
    if (last) check(last->when < e->when || (last->when == e->when && std::memcmp(last->db, e->db, sizeof e->db) <= 0));
  }
  check(n == tickcount);
  check(ticktail == last);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzkit::start(argc, argv, "gatherfuzz", fuzzkit::Schedule::plain);
  pc::script::install();
  ttyreset();
  ttyopen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzkit::InScratch here;
  if (size < head) return 0;
  const Plan p = plan(data);
  const std::uint8_t* recs = data + head;
  const std::size_t recbytes = p.reminders * static_cast<std::size_t>(p.reclen);
  if (size < head + recbytes) return 0;
  std::string name = p.reminders ? plainname(recs, p.reclen) : "";
  if (name.empty()) name = "FZ";
  fuzzkit::dosfresh();
  btReset();
  gatherreset();
  ReportAnswers a;
  a.details = p.details;
  a.filter = static_cast<StatusFilter>(p.filter);
  const std::string dt = name + ".dt";
  fuzzkit::writefile(dt, recs + recbytes, size - head - recbytes);
  if (writereminders(recs, p)) {
    if (p.lower)
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    a.databases = {name};
    gatherdbs(a, p.first, p.last, GatherSink{});
    checklist(p);
  }
  gatherreset();
  std::remove(dt.c_str());
  return 0;
}
