#include "btree/records.h"

#include <array>
#include <cstring>
#include <vector>

#include "btree/journal.h"
#include "btree/nodecache.h"
#include "pc/dosfile.h"

using namespace bt::detail;

namespace {

struct Slot {
  bool inuse = false;
  int os = -1;                 // system handle, -1 after a failed reopen
  std::string path;
  BtFileHeader h;
  BtFileHeader saved;          // the header as the disk last had it from us (or gave it)
  bool written = false;        // a record was written since the header last was
  bool readonly = false;
  bool lost = false;           // a deferred write failed: never flushed clean again
  std::uint32_t diskrecs = 0;  // records known to exist in the file
  bool cursoronkey = false;
  RecNo cursorrec = 0;         // the record of the key the cursor stands on
  StepAhead cursorahead;       // records the next steps forward give
  int cursorpos = -1;          // where the last step left the key in the cursor's node
};

struct Records {
  std::array<Slot, bt::maxslots> slots;
  bool taken = false;
  BtFileHeader blank;
  std::vector<std::uint8_t> scratch;  // one record's room, kept from call to call
};

Records lio;

// Room for a record of `size` bytes, zero-filled.
std::uint8_t* scratchrecord(int size) {
  lio.scratch.assign(static_cast<std::size_t>(size), 0);
  return lio.scratch.data();
}

bool isdata(const BtFileHeader& h) { return h.filetype == bt::datatype; }

bool putheader(Slot& s) {
  HeaderBytes bytes = btHeaderEncode(s.h);
  return s.os >= 0 && pc::dosseek(s.os, 0, pc::Whence::set) == 0 &&
         pc::doswrite(s.os, bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
}

// The header and then everything written before it on the disk: records
// wait in the DOS layer's cache, the header marks go out at once.
bool putheadernow(Slot& s) { return putheader(s) && pc::dosflush(s.os) == 0; }

// Whether the file differs from what its header on disk says: a record was
// written, or a field other than the working ones (handle, cursor, name,
// open count) changed.
bool changed(const Slot& s) {
  const BtFileHeader& a = s.h;
  const BtFileHeader& b = s.saved;
  return s.written || a.itemlen != b.itemlen || a.filetype != b.filetype || a.version != b.version ||
         a.recsize != b.recsize || a.updating != b.updating || a.nrecs != b.nrecs || a.nkeys != b.nkeys ||
         a.freehead != b.freehead || a.root != b.root || a.dups != b.dups || a.dupseq != b.dupseq ||
         a.reserved != b.reserved || a.reserved2 != b.reserved2;
}

bool recordok(const Slot& s, RecNo n) { return n >= 1 && n <= bt::maxrecno && s.h.recsize > 0; }

long recordoffset(const Slot& s, RecNo n) {
  return bt::headersize + static_cast<long>(n - 1) * s.h.recsize;
}

void setname(BtFileHeader& h, const std::string& path) {
  h.filename.fill(0);
  std::memcpy(h.filename.data(), path.data(), std::min(path.size(), h.filename.size() - 1));
}

// A header this layer can work with: lengths that agree with each other and
// counts that the file's length can hold.
bool headersound(const BtFileHeader& h, std::uint32_t diskrecs) {
  // A data file's record length is judged by btOpen, which names the fault.
  if (isdata(h) && (h.recsize < bt::minrecsize || h.recsize != h.itemlen)) return true;
  if (h.nrecs > diskrecs || h.freehead > diskrecs) return false;
  if (isdata(h)) return h.freehead != 1;  // the header record is never free
  if (h.dups != 0 && h.dups != 1) return false;
  int minlen = h.dups ? 1 + bt::suffixlen : 1;
  if (h.itemlen < minlen || h.itemlen > bt::maxkeylen) return false;
  if (h.recsize != bt::noderecsize(h.itemlen)) return false;
  if (h.root > diskrecs) return false;
  bool empty = h.nrecs == 0;
  if (empty != (h.root == 0) || empty != (h.nkeys == 0)) return false;
  return h.nkeys / bt::maxkeys <= h.nrecs;
}

// Records the file holds, by its length; 0 when the length cannot be had.
std::uint32_t countrecords(int os, int recsize) {
  long end = pc::dosseek(os, 0, pc::Whence::end);
  if (end < bt::headersize || recsize <= 0) return 0;
  return static_cast<std::uint32_t>((end - bt::headersize) / recsize);
}

bool readheader(int os, BtFileHeader& h) {
  HeaderBytes bytes{};
  if (pc::dosseek(os, 0, pc::Whence::set) != 0) return false;
  if (pc::dosread(os, bytes.data(), bytes.size()) != static_cast<long>(bytes.size())) return false;
  h = btHeaderDecode(bytes);
  return true;
}

}  // namespace

std::array<BtFileHeader*, bt::maxslots> bt::detail::openheaders{};

BtFileHeader& bt::detail::blankheader() {
  lio.blank = BtFileHeader{};
  return lio.blank;
}

bool lioDups(int slot) { return lioValid(slot) && !isdata(lioHeader(slot)) && lioHeader(slot).dups; }

int lioCreate(const std::string& path, int length, int type, int dups) {
  if (type & bt::dupflag) {
    type &= ~bt::dupflag;
    dups = 1;
  }
  bool data = type == bt::datatype;
  if (!data && dups && length > bt::maxkeylen - bt::suffixlen) return -1;
  if (data ? (length < bt::minrecsize || length > 32767) : (length < 1 || length > bt::maxkeylen))
    return -1;
  if (path.size() > bt::maxpath || pc::dosexists(path)) return -1;
  int os = pc::doscreatenew(path);
  if (os < 0) return -1;
  pc::dosclose(os);
  os = pc::dosopen(path, pc::Access::readwrite);
  if (os < 0) return -1;
  Slot s;
  s.os = os;
  s.h.version = 7;
  if (dups && !data) length += bt::suffixlen;
  s.h.itemlen = length;
  s.h.filetype = type;
  s.h.dups = dups ? 1 : 0;
  setname(s.h, path);
  s.h.recsize = data ? length : bt::noderecsize(length);
  bool ok = putheader(s);
  return pc::dosclose(os) == 0 && ok ? 0 : -1;
}

int lioOpen(const std::string& path, bool check, bool readonly) {
  int k = 0;
  while (k < bt::maxslots && lio.slots[k].inuse) ++k;
  if (k == bt::maxslots || path.size() > bt::maxpath) return -1;
  int os = pc::dosopen(path, readonly ? pc::Access::read : pc::Access::readwrite);
  if (os < 0) return -1;
  pc::dosdefer(os);
  Slot s;
  s.os = os;
  s.path = path;
  s.readonly = readonly;
  if (!readheader(os, s.h) || (check && s.h.updating != 0)) {
    pc::dosclose(os);
    return -1;
  }
  s.diskrecs = countrecords(os, s.h.recsize);
  if (!headersound(s.h, s.diskrecs)) {
    pc::dosclose(os);
    return -1;
  }
  s.inuse = true;
  s.saved = s.h;
  s.h.handle = os & 0xFFFF;
  setname(s.h, path);
  s.h.opencount = static_cast<std::int16_t>(s.h.opencount + 1);
  lio.slots[k] = s;
  openheaders[k] = &lio.slots[k].h;
  return k;
}

// A file that was not changed is left alone: no header write, no
// reopening, so that reading a file leaves it as it was. A changed one gets
// its records onto the disk, then the header that clears `updating`, so
// that the disk never shows the mark cleared before the records are there.
int lioFlush(int slot) {
  if (!lioValid(slot)) return -1;
  Slot& s = lio.slots[slot];
  if (!isdata(s.h) && cacheFlush() != 0) return -1;
  if (!changed(s)) return 0;
  // A record that never reached the disk leaves the file marked as being
  // changed, so that it is refused rather than read with a hole in it.
  if (s.lost || s.os < 0 || pc::dosflush(s.os) != 0) {
    s.lost = true;
    return -1;
  }
  s.h.updating = 0;
  if (!putheadernow(s)) return -1;
  s.saved = s.h;
  s.written = false;
  // The new handle before the old one goes: the file stays open here
  // throughout, so the DOS layer keeps its pages for it.
  int fresh = pc::dosopen(s.path, pc::Access::readwrite);
  pc::dosclose(s.os);
  s.os = fresh;
  if (s.os >= 0) pc::dosdefer(s.os);
  s.h.handle = s.os >= 0 ? (s.os & 0xFFFF) : 0;
  return 0;
}

int lioClose(int slot) {
  if (lioFlush(slot) != 0) return -1;
  Slot& s = lio.slots[slot];
  int os = s.os;
  s = Slot{};
  openheaders[slot] = nullptr;
  return os >= 0 && pc::dosclose(os) == 0 ? 0 : -1;
}

void lioDiscard(int slot) {
  if (!lioValid(slot)) return;
  cacheDrop(slot);
  Slot& s = lio.slots[slot];
  if (s.os >= 0) pc::dosclose(s.os);
  s = Slot{};
  openheaders[slot] = nullptr;
}

bool lioCloseAnyway(int slot) {
  if (lioClose(slot) == 0) return true;
  lioDiscard(slot);
  return false;
}

int lioCloseAll() {
  for (int k = 0; k < bt::maxslots; ++k)
    if (lio.slots[k].inuse && lioClose(k) != 0) return -1;
  return 0;
}

int lioRead(int slot, RecNo n, void* buffer) {
  if (!lioValid(slot)) return 0;
  Slot& s = lio.slots[slot];
  if (!recordok(s, n) || s.os < 0) return 0;
  return pc::dosreadat(s.os, recordoffset(s, n), buffer, static_cast<std::size_t>(s.h.recsize)) == s.h.recsize
             ? s.h.recsize
             : 0;
}

int lioWrite(int slot, RecNo n, const void* buffer) {
  if (!lioValid(slot)) return 0;
  Slot& s = lio.slots[slot];
  if (!recordok(s, n) || s.os < 0 || s.readonly) return 0;
  if (s.h.updating == 0) {
    // The disk shows the file as changing before its first change lands, so
    // that a change that fails (or a flush that never comes) leaves the mark.
    s.h.updating = 1;
    if (!putheadernow(s)) {
      s.h.updating = 0;
      return 0;
    }
    s.saved = s.h;
  }
  s.written = true;
  if (pc::doswriteat(s.os, recordoffset(s, n), buffer, static_cast<std::size_t>(s.h.recsize)) != s.h.recsize)
    return 0;
  if (static_cast<std::uint32_t>(n) > s.diskrecs) s.diskrecs = static_cast<std::uint32_t>(n);
  return s.h.recsize;
}

namespace {

// The record after the head of the free list (0: none), or -1 when the
// head is not a deleted record. An index file's head is kept for the undo,
// as it is about to change.
long headnext(const Slot& s, int slot, bool taking) {
  RecNo n = static_cast<RecNo>(s.h.freehead);
  const std::uint8_t* rec = nullptr;
  if (isdata(s.h)) {
    std::uint8_t* scratch = scratchrecord(s.h.recsize);
    if (lioRead(slot, n, scratch) != s.h.recsize) return -1;
    rec = scratch;
  } else {
    rec = cacheGet(slot, n);
    if (!rec || (taking && !journalKeep(slot, n, rec))) return -1;
  }
  if (!bt::deleted(rec)) return -1;
  std::uint32_t next = le::get32(rec + 5);
  if (next == static_cast<std::uint32_t>(n) || next > static_cast<std::uint32_t>(bt::maxrecno) ||
      (isdata(s.h) && next == 1))
    return -1;
  return static_cast<long>(next);
}

// Takes the head of the free list; -1 when it is not a deleted record.
RecNo reusehead(Slot& s, int slot) {
  long next = headnext(s, slot, true);
  if (next < 0) return -1;
  RecNo n = static_cast<RecNo>(s.h.freehead);
  s.h.freehead = static_cast<std::uint32_t>(next);
  return n;
}

// With an empty free list every record up to nrecs is in use; a file that
// already holds the next one has a broken count. 0 when that is so.
std::uint32_t pastend(const Slot& s) {
  std::uint32_t n = s.h.nrecs + 1;
  return n > static_cast<std::uint32_t>(bt::maxrecno) || n <= s.diskrecs ? 0 : n;
}

}  // namespace

RecNo lioAlloc(int slot) {
  if (!lioValid(slot) || lio.slots[slot].readonly) return -1;
  Slot& s = lio.slots[slot];
  lio.taken = true;
  if (s.h.freehead == 0) {
    std::uint32_t n = pastend(s);
    if (n == 0) return -1;
    s.h.nrecs = n;
    journalFresh(slot, static_cast<RecNo>(n));
    return static_cast<RecNo>(n);
  }
  RecNo n = reusehead(s, slot);
  if (n > 0) s.h.nrecs += 1;
  return n;
}

RecNo lioNextRecord(int slot) {
  if (!lioValid(slot) || lio.slots[slot].readonly) return -1;
  const Slot& s = lio.slots[slot];
  if (s.h.freehead == 0) return pastend(s) == 0 ? -1 : static_cast<RecNo>(pastend(s));
  return headnext(s, slot, false) < 0 ? -1 : static_cast<RecNo>(s.h.freehead);
}

int lioFree(int slot, RecNo n) {
  if (!lioValid(slot) || lio.slots[slot].readonly) return -1;
  Slot& s = lio.slots[slot];
  if (!recordok(s, n) || s.h.recsize < bt::minrecsize || (isdata(s.h) && n == 1)) return -1;
  std::uint8_t* rec = scratchrecord(s.h.recsize);
  std::memcpy(rec, bt::delmark, sizeof bt::delmark);
  le::put32(rec + 5, s.h.freehead);
  if (isdata(s.h)) {
    if (lioWrite(slot, n, rec) != s.h.recsize) return -1;
  } else {
    std::uint8_t* buf = cachePut(slot, n);
    if (!buf) return -1;
    std::memcpy(buf, rec, static_cast<std::size_t>(s.h.recsize));
  }
  if (s.h.nrecs > 0) s.h.nrecs -= 1;
  s.h.freehead = static_cast<std::uint32_t>(n);
  return 0;
}

int lioRecSize(int slot) {
  if (!lioValid(slot)) return -1;
  return isdata(lioHeader(slot)) ? lioHeader(slot).recsize : lioKeyLen(slot);
}

int lioKeyLen(int slot) {
  const BtFileHeader& h = lioHeader(slot);
  return h.dups == 1 && !isdata(h) ? h.itemlen - bt::suffixlen : h.itemlen;
}

std::int32_t lioCount(int slot) {
  const BtFileHeader& h = lioHeader(slot);
  return static_cast<std::int32_t>(isdata(h) ? h.nrecs : h.nkeys);
}

std::uint32_t lioDiskRecords(int slot) { return lioValid(slot) ? lio.slots[slot].diskrecs : 0; }

bool lioReadOnly(int slot) { return lioValid(slot) && lio.slots[slot].readonly; }

bool lioTaken() { return lio.taken; }
void lioClearTaken() { lio.taken = false; }

bool lioCursorOnKey(int slot) { return lioValid(slot) && lio.slots[slot].cursoronkey; }
RecNo lioCursorRecord(int slot) { return lioCursorOnKey(slot) ? lio.slots[slot].cursorrec : 0; }
void lioSetCursorOnKey(int slot, bool on, RecNo rec) {
  if (!lioValid(slot)) return;
  lio.slots[slot].cursoronkey = on;
  lio.slots[slot].cursorrec = on ? rec : 0;
  lio.slots[slot].cursorahead = {};
  lio.slots[slot].cursorpos = -1;
}

const StepAhead& lioCursorAhead(int slot) {
  static const StepAhead none;
  return lioValid(slot) ? lio.slots[slot].cursorahead : none;
}
int lioCursorPos(int slot) { return lioValid(slot) ? lio.slots[slot].cursorpos : -1; }

void lioSetCursorAt(int slot, RecNo rec, int pos, const StepAhead& ahead) {
  if (!lioValid(slot)) return;
  Slot& s = lio.slots[slot];
  s.cursoronkey = true;
  s.cursorrec = rec;
  s.cursorpos = pos;
  s.cursorahead = ahead;
}

void lioPrefetch(int slot, RecNo n) {
  if (!lioValid(slot)) return;
  const Slot& s = lio.slots[slot];
  if (recordok(s, n) && s.os >= 0)
    pc::dosprefetch(s.os, recordoffset(s, n), static_cast<std::size_t>(s.h.recsize));
}

bool lioBeyondCaches(int slot) {
  constexpr std::int64_t caches = std::int64_t{32} << 20;
  return lioValid(slot) &&
         static_cast<std::int64_t>(lio.slots[slot].diskrecs) * lio.slots[slot].h.recsize > caches;
}

void lioReset() {
  lio = Records{};
  openheaders.fill(nullptr);
}
