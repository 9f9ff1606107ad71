#include "app/gather.h"

#include <cctype>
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
std::uint16_t tickcount = 0;
std::int16_t tkfilter = 4;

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

void gathererror(const char* message) {
  errline();
  ttyputs(ttyattr(11), message);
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
  // none of them there is no line at all, not a lone comma.
  const std::string city(text(crbuf, cr::city)), state(text(crbuf, cr::state)), zip(text(crbuf, cr::zip));
  if (!(city.empty() && state.empty() && zip.empty()))
    std::snprintf(d->cityline, sizeof d->cityline, "%s, %s %s", city.c_str(), state.c_str(), zip.c_str());
  copied(d->phone1, text(crbuf, cr::phone1));
  copied(d->phone2, text(crbuf, cr::phone2));
  copied(d->phone3, text(crbuf, cr::phone3));
  return d;
}

bool buildtickler(const std::uint8_t* slot) {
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
  if (tickcount == UINT16_MAX) return;  // the count could not tell more
  if (buildtickler(slot)) ++tickcount;
}

[[noreturn]] void fatal(const char* format, const std::string& file) {
  ttyclose();
  std::fprintf(stderr, format, file.c_str());
  std::exit(1);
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

void takereminder(const char* name, DaySerial day, int counter) {
  if (!sameletters(rmdb(), name)) return;
  const std::string file = std::string(rmdb()) + ".dt";
  const int fd = pc::dosopen(file, pc::Access::readwrite);
  if (fd < 0) fatal("\nERROR: Could not open %s for reading\n", file);
  if (fd == 0) {
    errline();
    ttyprintf(ttyattr(11), "ERROR: Cannot open database %s", std::string(rmdb()).c_str());
    return;
  }
  if (pc::dosseek(fd, 0, pc::Whence::end) < 0) fatal("\nERROR: Could not seek on %s\n", file);
  if (readcontact(fd)) {
    progress(counter);
    if (std::memcmp(crbuf, delmark, sizeof delmark) != 0) takeslot(day);
  }
  pc::dosclose(fd);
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

}  // namespace

DaySerial firstofmonth(int month, int year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d01%d", month, year);
  return datparse(buf);
}

void gatherdb(const char* name, DaySerial first, DaySerial last) {
  const int h = openreminders();
  if (h <= 0) return gathererror("ERROR: Cannot open C.REM calendar file");
  std::memset(rembuf, 0, sizeof rembuf);
  detail::putle32(rembuf + rm::when, static_cast<TimeStamp>(first) << 16);
  if (btFind(h, rembuf) != 1) {
    gathererror("ERROR: no ticklers found");
    btClose(h);
    return;
  }
  int counter = 0;
  for (DaySerial day; (day = dayof(detail::getle32(rembuf + rm::when))) <= last;) {
    // The search hands out the last reminder when all lie before first.
    if (day >= first) takereminder(name, day, counter++);
    if (btNext(h, rembuf) != 1 || btStatus() == -1) break;
  }
  btClose(h);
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
  if (first != 0)
    for (int i = 1; i < dbcount; ++i)
      if (dbselected[i]) gatherdb(dbentryname(i).c_str(), first, last);
  ttymessage(ttyattr(11), "");
}

int dayticklers(DaySerial day) {
  int n = 0;
  int seen = 0;
  for (const tickler* e = tickhead; e && seen < tickcount; e = e->next, ++seen) {
    const DaySerial d = dayof(e->when);
    if (d > day) break;
    if (d == day) ++n;
  }
  return n;
}

void tickinsert(tickler* entry) {
  auto before = [](const tickler* a, const tickler* b) {
    return a->when < b->when || (a->when == b->when && std::memcmp(a->db, b->db, sizeof a->db) < 0);
  };
  tickler** link = &tickhead;
  while (*link && before(*link, entry)) link = &(*link)->next;
  entry->next = *link;
  *link = entry;
  if (!entry->next) ticktail = entry;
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
  ticktail = nullptr;
  tickcount = 0;
}

void gatherreset() {
  tickfreeall();
  tkfilter = 4;
}
