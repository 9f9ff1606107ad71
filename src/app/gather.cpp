#include "app/gather.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "app/dbselect.h"
#include "app/lebytes.h"
#include "app/reportopts.h"
#include "app/startup.h"
#include "btree/btree.h"
#include "btree/records.h"
#include "dates/parse.h"
#include "dates/serial.h"
#include "dates/today.h"
#include "pc/dosfile.h"
#include "term/attrs.h"
#include "term/output.h"
#include "term/regions.h"
#include "term/screen.h"
#include "term/video.h"

tickler* tickhead = nullptr;
tickler* ticktail = nullptr;
std::uint32_t tickcount = 0;
std::uint32_t tickdropped = 0;
std::int16_t tkfilter = 4;
void (*gathererrors)(const char* line) = nullptr;

namespace {

// Reminder record fields.
namespace rm {
constexpr int when = 0, recno = 4, slot = 8, text1 = 9, text2 = 29, db = 40;
}
// Contact record fields: offset and the room before the next field, so a
// text without its NUL is never read past its field.
struct Field {
  int off;
  int width;
};
namespace cr {
constexpr Field name{16, 21}, name2{37, 77}, company{114, 46}, addr1{160, 30}, addr2{191, 30},
    city{222, 26}, state{248, 16}, zip{264, 27}, phone1{291, 20}, phone2{312, 20}, phone3{333, 20};
constexpr int ticklers = 1124;
}
namespace tk {
constexpr int when = 0;
constexpr Field note1{4, 10}, note2{15, 31};
constexpr int status = 46;
}
constexpr int dtbase = 198;  // the data file's header before record 1
constexpr std::uint8_t delmark[5] = {0x1B, 'd', 'e', 'l', 0x1B};

// The walk's reminder buffer and the contact record being read.
std::uint8_t rembuf[remlen];
std::uint8_t crbuf[contactlen];

std::string_view text(const std::uint8_t* rec, Field f) {
  const char* p = reinterpret_cast<const char*>(rec + f.off);
  const void* nul = std::memchr(p, 0, static_cast<std::size_t>(f.width));
  return {p, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - p)
                 : static_cast<std::size_t>(f.width)};
}

std::string_view remtext(int off, int width) { return text(rembuf, {off, width}); }
std::string_view rmdb() { return remtext(rm::db, remlen - rm::db); }
DaySerial dayof(TimeStamp when) { return static_cast<DaySerial>(when >> 16); }

// "%-W.Ws" of a text into a buffer of W + 1 bytes.
template <std::size_t N>
void padded(char (&out)[N], std::string_view s) {
  std::snprintf(out, N, "%-*.*s", static_cast<int>(N - 1), static_cast<int>(N - 1),
                std::string(s).c_str());
}

// A copy cut to the buffer.
template <std::size_t N>
void copied(char (&out)[N], std::string_view s) {
  std::snprintf(out, N, "%.*s", static_cast<int>(s.size()), s.data());
}

bool sameletters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The walk's state: the error lines met so far, the entries gathered in
// the order they were taken, the contact files opened for it, and the
// per-day counts of the list last put in order.
std::vector<std::string> faults;
std::vector<tickler*> gathered;
struct OpenContacts {
  std::string file;
  int fd;
};
std::vector<OpenContacts> contactfiles;
DaySerial countedfirst = 0;
std::array<std::uint32_t, 31> perday{};

// Each error line is kept once; without the screen it goes to gathererrors.
void gathererror(const std::string& message) {
  const bool known = std::find(faults.begin(), faults.end(), message) != faults.end();
  if (!known) faults.push_back(message);
  if (gathererrors) {
    if (!known) gathererrors(message.c_str());
    return;
  }
  errline();
  ttyputs(ttyattr(11), message.c_str());
}

// An address line counts as blank when its first ten characters (or fewer,
// up to its end or a line feed) are all blanks.
bool blankline(std::string_view s) {
  for (std::size_t i = 0; i < s.size() && i < 10 && s[i] != '\n'; ++i)
    if (s[i] != ' ') return false;
  return true;
}

tkdetails* builddetails() {
  auto* d = new (std::nothrow) tkdetails{};
  if (!d) return nullptr;
  const std::string_view a1 = text(crbuf, cr::addr1), a2 = text(crbuf, cr::addr2);
  if (!blankline(a1)) copied(d->addr1, a1);
  if (!blankline(a2)) copied(d->addr2, a2);
  // The three parts can outgrow the line; it is cut at 50 characters. With
  // all of them blank there is no line at all, not a lone comma.
  const std::string_view city = text(crbuf, cr::city), state = text(crbuf, cr::state), zip = text(crbuf, cr::zip);
  if (!(blankline(city) && blankline(state) && blankline(zip)))
    std::snprintf(d->cityline, sizeof d->cityline, "%s, %s %s", std::string(city).c_str(),
                  std::string(state).c_str(), std::string(zip).c_str());
  copied(d->phone1, text(crbuf, cr::phone1));
  copied(d->phone2, text(crbuf, cr::phone2));
  copied(d->phone3, text(crbuf, cr::phone3));
  return d;
}

// The place for one more entry, growing by half as much again; false when
// memory has run out.
bool makeroom() {
  if (gathered.size() < gathered.capacity()) return true;
  try {
    gathered.reserve(gathered.size() + gathered.size() / 2 + 64);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool buildtickler(const std::uint8_t* slot) {
  if (!makeroom()) return false;
  auto* e = new (std::nothrow) tickler{};
  if (!e) return false;
  e->when = detail::getle32(slot + tk::when);
  const std::string_view company = text(crbuf, cr::company);
  const std::string_view crname = text(crbuf, cr::name);
  if (!crname.empty() && crname[0] == '-')
    padded(e->name, company);
  else
    padded(e->name, std::string(text(crbuf, cr::name2)) + " " + std::string(crname));
  padded(e->company, company);
  copied(e->note1, text(slot, tk::note1));
  padded(e->note2, text(slot, tk::note2));
  e->status = slot[tk::status];
  padded(e->db, rmdb());
  e->recno = detail::getle32(rembuf + rm::recno);
  e->slot = rembuf[rm::slot];
  if (optdetails) e->details = builddetails();
  tickinsert(e);
  return true;
}

// The slot the reminder points to, if it still holds a tickler of that day
// and passes the status filter. A slot number past the record's fifteen
// slots comes from a damaged file and is not followed.
void takeslot(DaySerial day) {
  const unsigned k = rembuf[rm::slot];
  if (k >= tkslots) return;
  const std::uint8_t* slot = crbuf + cr::ticklers + tkslotlen * k;
  if (dayof(detail::getle32(slot + tk::when)) != day) return;
  if (tkfilter != 4 && slot[tk::status] != tkfilter) return;
  // The count is the program's own and as wide as memory allows.
  if (gathered.size() < UINT32_MAX && buildtickler(slot)) return;
  ++tickdropped;
}

void closecontacts() {
  for (const OpenContacts& c : contactfiles) pc::dosclose(c.fd);
  contactfiles.clear();
}

// Returns only when the error lines have somewhere else to go.
void fatal(const char* format, const std::string& file) {
  if (gathererrors) {
    char line[200];
    std::snprintf(line, sizeof line, format + 1, file.c_str());  // without the line ends
    line[std::strcspn(line, "\n")] = '\0';
    return gathererror(line);
  }
  closecontacts();
  ttyclose();
  std::fprintf(stderr, format, file.c_str());
  std::exit(1);
}

// Gathering only reads: a data file that refuses write access is read all
// the same.
int opencontacts(const std::string& file) {
  const int fd = pc::dosopenreading(file);
  if (fd < 0 && (errno == EMFILE || errno == ENFILE) && !contactfiles.empty()) {
    closecontacts();  // more databases than the process may keep open
    return opencontacts(file);
  }
  return fd;
}

// The data file of the reminder's database, opened at its first reminder
// and kept open for the rest of the walk: its handle, or 0 when the
// reminder is to be skipped.
int contactfile() {
  const std::string file = std::string(rmdb()) + ".dt";
  for (const OpenContacts& c : contactfiles)
    if (c.file == file) return c.fd;
  const int fd = opencontacts(file);
  if (fd < 0) {
    fatal("\nERROR: Could not open %s for reading\n", file);
    return 0;
  }
  if (fd == 0) {
    gathererror("ERROR: Cannot open database " + std::string(rmdb()));
    return 0;
  }
  if (pc::dosseek(fd, 0, pc::Whence::end) < 0) {
    fatal("\nERROR: Could not seek on %s\n", file);
    pc::dosclose(fd);
    return 0;
  }
  try {
    contactfiles.push_back({file, fd});
  } catch (const std::bad_alloc&) {
    pc::dosclose(fd);
    return 0;
  }
  return fd;
}

bool readcontact(int fd) {
  const RecNo recno = static_cast<RecNo>(detail::getle32(rembuf + rm::recno));
  if (recno < 1) return false;
  const long long offset = dtbase + static_cast<long long>(recno - 1) * contactlen;
  if (pc::dosseek(fd, static_cast<long>(offset), pc::Whence::set) != offset) return false;
  std::size_t got = 0;
  while (got < contactlen) {
    const long n = pc::dosread(fd, crbuf + got, contactlen - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

void progress(int counter) {
  ttymessage(ttyattr(11), "");
  ttyline(ttyrows() - 1);
  ttyprintf(ttyattr(11), "%-8s %04d %s (%s)", std::string(rmdb()).c_str(), counter,
            std::string(remtext(rm::text1, 20)).c_str(), std::string(remtext(rm::text2, 11)).c_str());
  ttyflush();
}

void takereminder(DaySerial day, int counter) {
  const int fd = contactfile();
  if (fd <= 0 || !readcontact(fd)) return;
  progress(counter);
  if (std::memcmp(crbuf, delmark, sizeof delmark) != 0) takeslot(day);
}

// The reminder is taken once for every named database it belongs to.
void takeforeach(const std::vector<std::string>& names, DaySerial day, int counter) {
  for (const std::string& name : names)
    if (sameletters(rmdb(), name)) takereminder(day, counter);
}

// Records longer than the walk's buffer come from a file this program does
// not know; they are refused rather than read into too small a buffer.
int openreminders() {
  dataExt = ".rem";
  indexExt = ".re";
  const int h = btOpenRead("C");
  if (h <= 0) return h;
  if (lioRecSize(fsys[static_cast<std::size_t>(h - 1)].data) > remlen) {
    btClose(h);
    return -1;
  }
  return h;
}

void walkreminders(int h, const std::vector<std::string>& names, DaySerial first, DaySerial last) {
  std::memset(rembuf, 0, sizeof rembuf);
  detail::putle32(rembuf + rm::when, static_cast<TimeStamp>(first) << 16);
  if (btFind(h, rembuf) != 1) return gathererror("ERROR: no ticklers found");
  int counter = 0;
  for (DaySerial day; (day = dayof(detail::getle32(rembuf + rm::when))) <= last;) {
    // The search hands out the last reminder when all lie before first.
    if (day >= first) takeforeach(names, day, counter++);
    if (btNext(h, rembuf) != 1 || btStatus() == -1) break;
  }
}

void countperday() {
  perday.fill(0);
  countedfirst = firstofmonth(calmonth, calyear);
  for (const tickler* e = tickhead; e; e = e->next) {
    const unsigned d = static_cast<DaySerial>(dayof(e->when) - countedfirst);
    if (countedfirst != 0 && d < perday.size()) ++perday[d];
  }
}

}  // namespace

DaySerial firstofmonth(int month, int year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d01%d", month, year);
  return datparse(buf);
}

void gatherdbs(const std::vector<std::string>& names, DaySerial first, DaySerial last) {
  const int h = openreminders();
  if (h <= 0) {
    gathererror("ERROR: Cannot open C.REM calendar file");
  } else {
    walkreminders(h, names, first, last);
    btClose(h);
  }
  closecontacts();
  tickorder();
  if (tickdropped != 0) {
    char line[80];
    std::snprintf(line, sizeof line, "ERROR: out of memory, %lu ticklers left out",
                  static_cast<unsigned long>(tickdropped));
    gathererror(line);
  }
}

void gatherticklers(GatherMode mode) {
  DaySerial first = firstofmonth(calmonth, calyear);
  DaySerial last = first;
  if (mode == GatherMode::today) {
    first = last = today();
  } else if (first != 0) {
    DateParts parts;
    datsplit(first, parts);
    last = static_cast<DaySerial>(first + (*parts.monthdays)[static_cast<std::size_t>(parts.month - 1)] - 1);
  }
  tickfreeall();  // nothing is left from an earlier report, but never leak it
  faults.clear();
  std::vector<std::string> names;
  for (int i = 1; i < dbcount; ++i)
    if (dbselected[i]) names.push_back(dbentryname(i));
  if (first != 0) gatherdbs(names, first, last);
  ttymessage(ttyattr(11), "");
}

int dayticklers(DaySerial day) {
  const unsigned d = static_cast<DaySerial>(day - countedfirst);
  if (countedfirst == 0 || d >= perday.size()) return 0;
  return static_cast<int>(std::min<std::uint32_t>(perday[d], INT32_MAX));
}

void tickinsert(tickler* entry) {
  try {
    gathered.push_back(entry);
  } catch (const std::bad_alloc&) {
    tickrelease(entry);
    ++tickdropped;
  }
}

void tickorder() {
  auto before = [](const tickler* a, const tickler* b) {
    return a->when < b->when || (a->when == b->when && std::memcmp(a->db, b->db, sizeof a->db) < 0);
  };
  // The reversed gathering order followed by the list as it stands, sorted
  // stably: among equal entries the one gathered later comes first, as
  // inserting each before its equals would.
  std::reverse(gathered.begin(), gathered.end());
  std::size_t listed = 0;
  for (const tickler* e = tickhead; e; e = e->next) ++listed;
  try {
    gathered.reserve(gathered.size() + listed);
  } catch (const std::bad_alloc&) {
    tickdropped += static_cast<std::uint32_t>(gathered.size());
    for (tickler* e : gathered) tickrelease(e);
    gathered.clear();
    return countperday();  // the list stays as it was
  }
  for (tickler* e = tickhead; e; e = e->next) gathered.push_back(e);
  std::stable_sort(gathered.begin(), gathered.end(), before);
  tickhead = ticktail = nullptr;
  for (auto it = gathered.rbegin(); it != gathered.rend(); ++it) {
    (*it)->next = tickhead;
    tickhead = *it;
  }
  if (!gathered.empty()) ticktail = gathered.back();
  tickcount = static_cast<std::uint32_t>(gathered.size());
  gathered.clear();
  countperday();
}

std::string gatherfaults() {
  std::string text;
  for (const std::string& f : faults) text += (text.empty() ? "" : "; ") + f;
  return text;
}

void tickrelease(tickler* entry) {
  if (!entry) return;
  delete entry->details;
  delete entry;
}

void tickfreeall() {
  while (tickhead) {
    tickler* next = tickhead->next;
    tickrelease(tickhead);
    tickhead = next;
  }
  for (tickler* e : gathered) tickrelease(e);
  gathered.clear();
  ticktail = nullptr;
  tickcount = 0;
  tickdropped = 0;
  perday.fill(0);
}

void gatherreset() {
  tickfreeall();
  faults.clear();
  closecontacts();
  tkfilter = 4;
}
