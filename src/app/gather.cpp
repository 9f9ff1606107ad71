#include "app/gather.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/contactrecord.h"
#include "app/contactshare.h"
#include "app/radixsort.h"
#include "app/recordruns.h"
#include "app/remwalk.h"
#include "app/tickpool.h"
#include "base/lebytes.h"
#include "base/nocase.h"
#include "btree/btree.h"
#include "btree/errors.h"
#include "btree/records.h"
#include "dates/parse.h"
#include "dates/serial.h"
#include "dates/today.h"
#include "pc/dosfile.h"

tickler* tickhead = nullptr;
tickler* ticktail = nullptr;
std::uint32_t tickcount = 0;
std::uint32_t tickdropped = 0;

namespace {

// Reminder record fields.
namespace rm {
constexpr int when = 0, recno = 4, slot = 8, text1 = 9, text2 = 29, db = 40;
}
constexpr int dtbase = 198;  // the data file's header before record 1

// A whole reminder record, for its progress line.
std::uint8_t rembuf[remlen];

std::string_view rmdb(const std::uint8_t* record) { return text(record, {rm::db, remlen - rm::db}); }
DaySerial dayof(TimeStamp when) { return static_cast<DaySerial>(when >> 16); }

// The walk's state: the entries gathered in the order they were taken, the
// contact files opened for it (a file closed for want of handles keeps its
// place, fd -1), the reminders whose contact records are still to be read,
// the database names they carry, and the per-day counts of the list last
// put in order.
std::vector<tickler*> gathered;
struct OpenContacts {
  std::string file;
  int fd;
  long size;
};
std::vector<OpenContacts> contactfiles;
// A reminder of the walk taken for a database: where its contact record
// is, and its place in the walk.
struct Pending {
  std::uint32_t recno;
  std::uint32_t file;  // in contactfiles
  std::uint32_t db;    // in dbtexts
  std::uint32_t seq;
  DaySerial day;
  std::uint8_t slot;
};
std::vector<Pending> pending;
// A database text reminders carry: how many names of the answers it
// matches, and its data file's place in contactfiles once opened.
struct DbText {
  std::string text;
  int matches;
  int file;
};
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
std::vector<DbText> dbtexts;
std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> dbplaces;
DaySerial countedfirst = 0;
std::array<std::uint32_t, 31> perday{};

// One gathering: what it was asked, where it reports, and how it went.
struct Walk {
  const ReportAnswers& answers;
  const GatherSink& sink;
  GatherOutcome& outcome;
};

// Room for `more` items beyond those held, taken at once rather than by
// doubling: each new table of a doubling is memory the system hands out
// anew. Without that room the table grows as it can.
template <class T>
void roomfor(std::vector<T>& table, std::size_t more) {
  try {
    table.reserve(table.size() + more);
  } catch (const std::bad_alloc&) {
  }
}

// Each error line is kept and said once, through `say`.
void kepterror(Walk& w, const std::string& message, const std::function<void(const std::string&)>& say) {
  std::vector<std::string>& errors = w.outcome.errors;
  if (std::find(errors.begin(), errors.end(), message) != errors.end()) return;
  errors.push_back(message);
  if (say) say(message);
}

void gathererror(Walk& w, const std::string& message) { kepterror(w, message, w.sink.error); }

tickler* buildtickler(const Walk& w, SharedContact& shared, const Pending& p, const std::uint8_t* crbuf,
                      const std::uint8_t* slot) {
  tickler* e = tickpoolnew<tickler>();
  if (!e) return nullptr;
  contactentry(*e, crbuf, slot);
  padded(e->db, dbtexts[p.db].text);
  e->recno = p.recno;
  e->slot = p.slot;
  sharecontact(shared, p.file, p.recno);
  if (w.answers.details) e->details = contactdetails(shared, crbuf);
  if (w.answers.wholetexts) e->whole = contactwhole(shared, crbuf, slot);
  return e;
}

// The slot the reminder points to, if it still holds a tickler of that day
// and passes the status filter: its entry, nullptr when there is none. A
// slot number past the record's fifteen slots comes from a damaged file and
// is not followed. An entry that passed but could not be had is counted.
tickler* takeslot(const Walk& w, SharedContact& shared, const Pending& p, const std::uint8_t* crbuf) {
  if (p.slot >= tkslots || bt::deleted(crbuf)) return nullptr;
  const std::uint8_t* slot = crbuf + cr::ticklers + tkslotlen * p.slot;
  if (dayof(le::get32(slot + tk::when)) != p.day) return nullptr;
  if (!filterkeeps(w.answers.filter, slot[tk::status])) return nullptr;
  tickler* e = buildtickler(w, shared, p, crbuf, slot);
  if (!e) ++tickdropped;
  return e;
}

// The kept data files closed, their places kept for opening them again.
void closekept() {
  for (OpenContacts& c : contactfiles)
    if (c.fd > 0) pc::dosclose(c.fd), c.fd = -1;
}

void closecontacts() {
  closekept();
  contactfiles.clear();
}

// The first fatal condition is the one the program ends with; each is kept
// as an error line too.
void fatal(Walk& w, const char* format, const std::string& file) {
  char message[200];
  std::snprintf(message, sizeof message, format, file.c_str());
  if (w.outcome.status != GatherStatus::fatal) {
    w.outcome.status = GatherStatus::fatal;
    w.outcome.fatal = message;
  }
  std::string line(message + 1);  // without the line ends
  line.erase(line.find('\n'));
  kepterror(w, line, w.sink.fatal);
}

// Gathering only reads: a data file that refuses write access is read all
// the same.
int opencontacts(const std::string& file) {
  const int fd = pc::dosopenreading(file);
  if (fd < 0 && (errno == EMFILE || errno == ENFILE) &&
      std::any_of(contactfiles.begin(), contactfiles.end(), [](const OpenContacts& c) { return c.fd > 0; })) {
    closekept();  // more databases than the process may keep open
    return opencontacts(file);
  }
  return fd;
}

// The data file of the reminder's database, opened at its first reminder
// and kept open for the rest of the walk: its place in contactfiles, or -1
// when the reminder is to be skipped.
int contactfile(Walk& w, DbText& db) {
  if (db.file >= 0 && contactfiles[static_cast<std::size_t>(db.file)].fd > 0) return db.file;
  const std::string file = db.text + ".dt";
  std::size_t at = 0;
  while (at < contactfiles.size() && contactfiles[at].file != file) ++at;
  if (at < contactfiles.size() && contactfiles[at].fd > 0) return db.file = static_cast<int>(at);
  const int fd = opencontacts(file);
  if (fd < 0) {
    fatal(w, "\nERROR: Could not open %s for reading\n", file);
    return -1;
  }
  if (fd == 0) {
    gathererror(w, "ERROR: Cannot open database " + db.text);
    return -1;
  }
  const long size = pc::dosseek(fd, 0, pc::Whence::end);
  if (size < 0) {
    fatal(w, "\nERROR: Could not seek on %s\n", file);
    pc::dosclose(fd);
    return -1;
  }
  if (at < contactfiles.size()) {
    contactfiles[at].fd = fd;
    contactfiles[at].size = size;
    return db.file = static_cast<int>(at);
  }
  try {
    contactfiles.push_back({file, fd, size});
  } catch (const std::bad_alloc&) {
    pc::dosclose(fd);
    return -1;
  }
  return db.file = static_cast<int>(at);
}

// Whether the reminder's contact record lies whole in its data file.
bool inthefile(const OpenContacts& c, RecNo recno) {
  return recno >= 1 && dtbase + static_cast<long long>(recno) * contactlen <= c.size;
}

// The place of the database text a reminder carries, compared with the
// answers' names when first seen.
std::uint32_t dbtext(const Walk& w, std::string_view db) {
  if (const auto it = dbplaces.find(db); it != dbplaces.end()) return it->second;
  int matches = 0;
  for (const std::string& name : w.answers.databases) matches += base::sameletters(db, name) ? 1 : 0;
  const auto at = static_cast<std::uint32_t>(dbtexts.size());
  dbtexts.push_back({std::string(db), matches, -1});
  dbplaces.emplace(std::string(db), at);
  return at;
}

// The reminder's fields as the walk keeps them.
void remfields(const Walk& w, const std::uint8_t* record, Reminder& r) {
  r.when = le::get32(record + rm::when);
  r.contact = le::get32(record + rm::recno);
  r.slot = record[rm::slot];
  try {
    r.db = dbtext(w, rmdb(record));
  } catch (const std::bad_alloc&) {
    r.db = notext;
  }
}

// Its texts are read again for the line: the walk keeps only what it needs.
void progress(const Walk& w, const ReminderWalk& walk, const Reminder& r, int counter) {
  if (!w.sink.progress || (w.sink.progressdue && !w.sink.progressdue()) || !walk.whole(r, rembuf)) return;
  char line[200];
  std::snprintf(line, sizeof line, "%-8s %04d %s (%s)", std::string(rmdb(rembuf)).c_str(), counter,
                std::string(text(rembuf, {rm::text1, 20})).c_str(), std::string(text(rembuf, {rm::text2, 11})).c_str());
  w.sink.progress(line);
}

// The reminder's contact record is read after the walk, with the others
// in file order: read in reminder order they lie all over the data files.
void takereminder(Walk& w, const ReminderWalk& walk, const Reminder& r, DaySerial day, int counter) {
  const int file = contactfile(w, dbtexts[r.db]);
  const auto recno = static_cast<RecNo>(r.contact);
  if (file < 0) return;
  if (!inthefile(contactfiles[static_cast<std::size_t>(file)], recno)) {
    ++w.outcome.unreadable;
    return;
  }
  progress(w, walk, r, counter);
  // The count is the program's own and as wide as memory allows.
  if (pending.size() >= UINT32_MAX) {
    ++tickdropped;
    return;
  }
  try {
    pending.push_back({static_cast<std::uint32_t>(recno), static_cast<std::uint32_t>(file), r.db,
                       static_cast<std::uint32_t>(pending.size()), day, r.slot});
  } catch (const std::bad_alloc&) {
    ++tickdropped;  // whether it would have passed is not known without its record
  }
}

// Contact records are read in runs of up to this many, a run going on over
// gaps of up to batchgap records not wanted: a read of a run this long
// bypasses the DOS page cache.
constexpr std::uint32_t batchrecords = 64;
constexpr std::uint32_t batchgap = 8;
std::uint8_t batch[batchrecords * contactlen];

// The data file's handle for reading, opened again when it was closed for
// want of handles; 0 when it cannot be had.
int readhandle(OpenContacts& c) {
  if (c.fd <= 0) c.fd = opencontacts(c.file);
  return c.fd > 0 ? c.fd : 0;
}

// The pending reminders by data file and record: by counts of their keys'
// digits where there is room for that, else in place.
void fileorder() {
  auto key = [](const Pending& p) { return std::uint64_t{p.file} << 32 | p.recno; };
  std::vector<Pending> room;
  try {
    radixsort(pending, room, key);
  } catch (const std::bad_alloc&) {
    std::sort(pending.begin(), pending.end(), [&key](const Pending& a, const Pending& b) { return key(a) < key(b); });
  }
}

// The pending reminders' entries, read in file order, each at its place in
// the walk in `taken` (nullptr: nothing taken).
void readpending(Walk& w, std::vector<tickler*>& taken) {
  fileorder();
  SharedContact shared;
  for (std::size_t i = 0; i < pending.size();) {
    const Pending& head = pending[i];
    const std::size_t end = runend(pending, i, batchrecords, batchgap, [](const Pending& p) { return p.recno; },
                                   [](const Pending& a, const Pending& b) { return a.file == b.file; });
    const int fd = readhandle(contactfiles[head.file]);
    const std::uint32_t whole =
        fd > 0 ? readrecordrun(fd, dtbase, contactlen, head.recno, pending[end - 1].recno - head.recno + 1, batch) : 0;
    for (; i < end; ++i) {
      const std::uint32_t k = pending[i].recno - head.recno;
      if (k >= whole) ++w.outcome.unreadable;
      else taken[pending[i].seq] = takeslot(w, shared, pending[i], batch + static_cast<std::size_t>(k) * contactlen);
    }
  }
}

// The entries of the walk's reminders, gathered in walk order.
void takepending(Walk& w) {
  std::vector<tickler*> taken;
  try {
    taken.assign(pending.size(), nullptr);
  } catch (const std::bad_alloc&) {
    tickdropped += static_cast<std::uint32_t>(pending.size());
    pending.clear();
    return;
  }
  readpending(w, taken);
  pending.clear();
  pending.shrink_to_fit();
  roomfor(gathered, static_cast<std::size_t>(std::count_if(taken.begin(), taken.end(), [](tickler* e) { return e; })));
  for (tickler* e : taken)
    if (e) tickinsert(e);
}

// The reminder is taken once for every database of the answers it belongs to.
void takeforeach(Walk& w, const ReminderWalk& walk, const Reminder& r, DaySerial day, int counter) {
  if (r.db == notext) {
    ++tickdropped;  // as a reminder that could not wait for its record
    return;
  }
  for (int k = 0; k < dbtexts[r.db].matches; ++k) takereminder(w, walk, r, day, counter);
}

// Records longer than the walk's buffer come from a file this program does
// not know; they are refused rather than read into too small a buffer.
int openreminders() {
  const int h = btOpenRead("C", ".rem", ".re");
  if (h <= 0) return h;
  if (lioRecSize(fsys[static_cast<std::size_t>(h - 1)].data) > remlen) {
    btClose(h);
    return -1;
  }
  return h;
}

// Said once, with the key wait of the screen's sink: a report that looks
// whole but is not must not pass unnoticed.
void damaged(Walk& w) {
  w.outcome.damaged = true;
  kepterror(w, damagedtext, w.sink.damage ? w.sink.damage : w.sink.error);
}

void walkfrom(Walk& w, ReminderWalk& walk, DaySerial first, DaySerial last) {
  Reminder r;
  // Out of memory for node images: the walk stops and the caller ends the
  // program as the record manager says.
  const TimeStamp upto = static_cast<TimeStamp>(last) << 16 | 0xFFFFu;
  if (walk.find(static_cast<TimeStamp>(first) << 16, upto, r) != 1)
    return btFatal().text ? void() : gathererror(w, "ERROR: no ticklers found");
  roomfor(pending, walk.ahead() + 1);
  int counter = 0;
  for (DaySerial day; (day = dayof(r.when)) <= last;) {
    // The search hands out the last reminder when all lie before first.
    if (day >= first) takeforeach(w, walk, r, day, counter++);
    // A step that fails after a search that found reminders is the
    // index's damage (the manager ends the walk rather than loop), unless
    // memory ran out, which ends the program.
    const int step = walk.next(r);
    if (step < 0) return btFatal().text ? void() : damaged(w);
    if (step == 0) break;
  }
}

void walkreminders(Walk& w, int h, DaySerial first, DaySerial last) {
  try {
    ReminderWalk walk(h, btDataName("C", ".rem"), remlen,
                      [&w](const std::uint8_t* record, Reminder& r) { remfields(w, record, r); });
    walkfrom(w, walk, first, last);
  } catch (const std::bad_alloc&) {
    ++tickdropped;  // the walk's room: the rest of its reminders are not known
  }
}

void startcount(int month, int year) {
  perday.fill(0);
  countedfirst = firstofmonth(month, year);
}

void countday(const tickler* e) {
  const unsigned d = static_cast<DaySerial>(dayof(e->when) - countedfirst);
  if (countedfirst != 0 && d < perday.size()) ++perday[d];
}

void countperday(int month, int year) {
  startcount(month, year);
  for (const tickler* e = tickhead; e; e = e->next) countday(e);
}

}  // namespace

DaySerial firstofmonth(int month, int year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d01%d", month, year);
  return datparse(buf);
}

GatherOutcome gatherdbs(const ReportAnswers& answers, DaySerial first, DaySerial last, const GatherSink& sink) {
  GatherOutcome outcome;
  Walk w{answers, sink, outcome};
  const int h = openreminders();
  if (h <= 0) {
    gathererror(w, "ERROR: Cannot open C.REM calendar file");
  } else {
    walkreminders(w, h, first, last);
    btClose(h);
  }
  takepending(w);
  closecontacts();
  dbtexts.clear();
  dbplaces.clear();
  tickorder(answers.month, answers.year);
  if (tickdropped != 0) {
    char line[80];
    std::snprintf(line, sizeof line, "ERROR: out of memory, %lu ticklers left out",
                  static_cast<unsigned long>(tickdropped));
    gathererror(w, line);
  }
  return outcome;
}

GatherOutcome gatherticklers(const ReportAnswers& answers, const GatherSink& sink) {
  DaySerial first = firstofmonth(answers.month, answers.year);
  DaySerial last = first;
  if (answers.mode == GatherMode::today) {
    first = last = today();
  } else if (first != 0) {
    DateParts parts;
    datsplit(first, parts);
    last = static_cast<DaySerial>(first + (*parts.monthdays)[static_cast<std::size_t>(parts.month - 1)] - 1);
  }
  tickfreeall();  // nothing is left from an earlier report, but never leak it
  if (first == 0) return {};
  return gatherdbs(answers, first, last, sink);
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
    ++tickdropped;  // its memory goes back with the pool's
  }
}

namespace {

// An entry's place in the list as one key: when, then the database name's
// bytes as memcmp orders them, then `seq`.
struct OrderKey {
  std::uint64_t whendb;  // when, the name's first four bytes
  std::uint64_t dbrest;  // the name's last five bytes
  std::uint32_t seq;
  tickler* entry;
  bool operator<(const OrderKey& o) const {
    if (whendb != o.whendb) return whendb < o.whendb;
    if (dbrest != o.dbrest) return dbrest < o.dbrest;
    return seq < o.seq;
  }
};
static_assert(sizeof(tickler::db) == 9, "the key holds the name's nine bytes");

std::uint64_t bigendian(const char* bytes, int count) {
  std::uint64_t v = 0;
  for (int i = 0; i < count; ++i) v = v << 8 | static_cast<unsigned char>(bytes[i]);
  return v;
}

OrderKey orderkey(tickler* e, std::uint32_t seq) {
  return {static_cast<std::uint64_t>(e->when) << 32 | bigendian(e->db, 4), bigendian(e->db + 4, 5), seq, e};
}

}  // namespace

void tickorder(int month, int year) {
  // The reversed gathering order followed by the list as it stands: among
  // equal entries the one gathered later comes first, as inserting each
  // before its equals would. The keys are sorted, not the entries they
  // point to, which lie all over memory.
  std::size_t listed = 0;
  for (const tickler* e = tickhead; e; e = e->next) ++listed;
  std::vector<OrderKey> keys;
  try {
    keys.reserve(gathered.size() + listed);
  } catch (const std::bad_alloc&) {
    tickdropped += static_cast<std::uint32_t>(gathered.size());
    gathered.clear();
    return countperday(month, year);  // the list stays as it was
  }
  // The entries lie in the order their records were read: each is asked
  // for a few keys ahead of its own.
  constexpr std::size_t ahead = 16;
  for (std::size_t i = gathered.size(); i-- > 0;) {
    if (i >= ahead) __builtin_prefetch(gathered[i - ahead]);
    keys.push_back(orderkey(gathered[i], static_cast<std::uint32_t>(keys.size())));
  }
  for (tickler* e = tickhead; e; e = e->next) keys.push_back(orderkey(e, static_cast<std::uint32_t>(keys.size())));
  std::vector<tickler*>().swap(gathered);  // its room is the keys' now
  std::sort(keys.begin(), keys.end());
  tickhead = ticktail = nullptr;
  startcount(month, year);
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    it->entry->next = tickhead;
    tickhead = it->entry;
    countday(tickhead);
  }
  if (!keys.empty()) ticktail = keys.back().entry;
  tickcount = static_cast<std::uint32_t>(keys.size());
}

void tickfreeall() {
  tickpoolrelease();
  gathered.clear();
  tickhead = ticktail = nullptr;
  tickcount = 0;
  tickdropped = 0;
  perday.fill(0);
}

void gatherreset() {
  tickfreeall();
  closecontacts();
  pending.clear();
  dbtexts.clear();
  dbplaces.clear();
}
