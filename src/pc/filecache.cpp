// The page cache. Pages are 4 KiB, held in frames; each file has a table
// from page number to frame, so a hit is two array lookups. Eviction is by
// clock (second chance): a hit only sets the `used` bit of the page's table
// entry, and the hand passes over used pages once, clearing the bit, before
// it takes one; the hit touches nothing but the table and the page.
//
// Invariants:
//   - frames.size() <= maxpages and the runs hold exactly frames.size()
//     buffers rounded up to a run, never past maxpages, so the memory held
//     stays within the bound; a free frame (file == nullptr) keeps its buffer
//     for the next fill.
//   - file->table[page] & framebits == i + 1 exactly when frames[i] holds
//     that page of that file; 0 otherwise.
//   - A frame with deferred bytes (hi > lo) is listed in its file's `dirty`
//     and the file has a writer; a dirty frame is written before it is
//     freed, and freed unwritten only after a failed write, whose error the
//     file keeps for its next commit.
#include "pc/filecache.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pc/faults.h"

namespace pc {
namespace {

constexpr long pagesize = 4096;
constexpr std::size_t bypass = 16 * pagesize;  // reads this large go straight to the disk
constexpr long tablepages = 1L << 20;          // pages from 4 GiB on are never cached
constexpr std::uint32_t usedbit = 1u << 31;    // in a table entry: hit since the clock hand passed
constexpr std::uint32_t framebits = usedbit - 1;
// Room for the working set of a million-record file and its index (about
// 100 MB) with some to spare, still a small part of today's memory.
constexpr std::size_t defaultbound = std::size_t{128} << 20;

struct FileHash {
  std::size_t operator()(const FileId& id) const {
    return std::hash<dev_t>{}(id.dev) * 1000003u ^ std::hash<ino_t>{}(id.ino);
  }
};

// What fstat says of a file, as far as telling a change goes.
struct Stamp {
  off_t size = 0;
  timespec mtime{};
  timespec ctime{};
  bool operator==(const Stamp& o) const {
    return size == o.size && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

struct FileState {
  long size = 0;   // the disk's length, or more while deferred writes lie past it
  int users = 0;
  int writer = -1;  // the descriptor deferred writes go out through
  int error = 0;    // errno of a deferred write that failed, for the next commit
  bool trusted = false;  // `stamp` describes the disk as the pages hold it
  bool ours = false;     // and was taken just after our own writes reached it
  Stamp stamp;
  std::vector<std::uint32_t> table;  // page number -> frame index + 1 (0: not cached), used bit
  std::vector<long> dirty;           // pages with deferred bytes, unordered, maybe repeated
};

struct Frame {
  FileState* file = nullptr;  // nullptr: free
  long page = 0;
  std::uint16_t lo = 0, hi = 0;  // the deferred bytes of the page; hi == 0: none
};

// Page buffers come in runs of up to 2 MiB, aligned so that the system can
// back them with huge pages: a scan in key order over a large file touches
// its pages at random, and one TLB entry then covers 512 of them.
constexpr std::size_t runpages = 512;
constexpr std::size_t runbytes = runpages * pagesize;

struct FreeRun {
  void operator()(char* p) const { std::free(p); }
};
using Run = std::unique_ptr<char, FreeRun>;

Run newrun(std::size_t pages) {
  std::size_t bytes = pages * pagesize;
  if (pages < runpages) return Run(static_cast<char*>(std::malloc(bytes)));
  auto* p = static_cast<char*>(std::aligned_alloc(runbytes, runbytes));
  if (p) madvise(p, runbytes, MADV_HUGEPAGE);
  return Run(p);
}

struct Cache {
  std::vector<Frame> frames;
  std::vector<Run> runs;  // the buffer of frame i: page i % runpages of run i / runpages
  std::vector<std::uint32_t> freeframes;
  std::size_t hand = 0;
  std::size_t held = 0;  // frames holding a page
  // Element references stay valid across rehashing: frames point into it.
  std::unordered_map<FileId, FileState, FileHash> files;
  // The two files asked for last and their states, the latest first:
  // records and index nodes are read in turn from two files.
  std::array<FileId, 2> recentid{};
  std::array<FileState*, 2> recent{};
  std::size_t maxpages = defaultbound / pagesize;
  bool exithooked = false;
  CacheStats stats;
};

Cache cache;

char* buffer(std::size_t frame) {
  return cache.runs[frame / runpages].get() + frame % runpages * pagesize;
}

void release(std::uint32_t frame) {
  Frame& f = cache.frames[frame];
  f.file->table[static_cast<std::size_t>(f.page)] = 0;
  f.file = nullptr;
  f.lo = f.hi = 0;
  cache.freeframes.push_back(frame);
  --cache.held;
}

// The frame holding the page plus one, 0 when it is not cached.
std::uint32_t cached(const FileState& file, long page) {
  auto p = static_cast<std::size_t>(page);
  return p < file.table.size() ? file.table[p] & framebits : 0;
}

// fileof for a file other than the last one asked for. Out of line, so
// that the common case costs no more than a compare.
[[gnu::noinline]] FileState& otherfile(const FileId& id) {
  cache.recent[1] = cache.recent[0];
  cache.recentid[1] = cache.recentid[0];
  cache.recent[0] = &cache.files[id];
  cache.recentid[0] = id;
  return *cache.recent[0];
}

// The file's state, made when it has none.
inline FileState& fileof(const FileId& id) {
  if (cache.recent[0] && cache.recentid[0] == id) return *cache.recent[0];
  return cache.recent[1] && cache.recentid[1] == id ? *cache.recent[1] : otherfile(id);
}

Stamp stampof(const struct stat& st) { return Stamp{st.st_size, st.st_mtim, st.st_ctim}; }

// Whether a change made now would show in the file's times: one of them
// lies in an earlier tick of the clock the file system stamps with (a change
// sets both to the present tick). A file system that keeps whole seconds
// only (no nanoseconds) is given two.
bool settled(const Stamp& s) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  const long long margin = s.mtime.tv_nsec == 0 && s.ctime.tv_nsec == 0 ? 2'000'000'000LL : 20'000'000LL;
  auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; };
  return std::min(ns(s.mtime), ns(s.ctime)) + margin <= ns(now);
}

// Notes the file's status as it is now that the disk holds what the pages do.
void restamp(FileState& file, int fd) {
  struct stat st {};
  file.trusted = fd >= 0 && fstat(fd, &st) == 0;
  file.ours = file.trusted;
  if (file.trusted) file.stamp = stampof(st);
}

// Pages of the file with no deferred bytes, from `frompage` on.
void dropclean(FileState& file, long frompage) {
  for (std::size_t p = static_cast<std::size_t>(frompage); p < file.table.size(); ++p)
    if (file.table[p] && cache.frames[(file.table[p] & framebits) - 1].hi == 0)
      release((file.table[p] & framebits) - 1);
}

// pread until `count` bytes or the end of the file.
long preadall(int fd, char* out, std::size_t count, long pos) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t got = pread(fd, out + done, count - done, pos + static_cast<long>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return done ? static_cast<long>(done) : -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long>(done);
}

// Writes the pieces whole, at `pos` on: true, or false with errno. Each call
// is one write for fault injection, which may fail it or cut it short.
bool pwriteall(int fd, std::vector<iovec> pieces, long pos) {
  std::size_t total = 0;
  for (const iovec& v : pieces) total += v.iov_len;
  if (faulthit(FaultOp::write)) return false;
  const std::size_t allowed = faultwritesize(total);
  // A write cut short: only the first `allowed` bytes may go out.
  for (std::size_t keep = allowed, i = 0; i < pieces.size(); ++i) {
    pieces[i].iov_len = std::min(pieces[i].iov_len, keep);
    keep -= pieces[i].iov_len;
  }
  std::size_t done = 0;
  std::size_t first = 0;
  while (done < allowed) {
    const int n = static_cast<int>(std::min<std::size_t>(pieces.size() - first, IOV_MAX));
    ssize_t put = pwritev(fd, pieces.data() + first, n, pos + static_cast<long>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(put);
    // Step over what went out.
    for (auto left = static_cast<std::size_t>(put); left > 0;) {
      iovec& v = pieces[first];
      std::size_t take = std::min(left, v.iov_len);
      v.iov_base = static_cast<char*>(v.iov_base) + take;
      v.iov_len -= take;
      left -= take;
      if (v.iov_len == 0) ++first;
    }
  }
  if (done < total) errno = ENOSPC;
  return done == total;
}

// Writes a run of dirty frames whose bytes follow on each other; a failure
// frees them (the disk keeps what it had) and is kept for the next commit.
void writerun(FileState& file, const std::vector<std::uint32_t>& run) {
  std::vector<iovec> pieces;
  for (std::uint32_t at : run) {
    const Frame& f = cache.frames[at];
    pieces.push_back(iovec{buffer(at) + f.lo, static_cast<std::size_t>(f.hi - f.lo)});
  }
  const Frame& head = cache.frames[run.front()];
  const bool ok = file.writer >= 0 && pwriteall(file.writer, pieces, head.page * pagesize + head.lo);
  if (!ok && !file.error) file.error = file.writer >= 0 ? errno : EBADF;
  for (std::uint32_t at : run) {
    cache.frames[at].lo = cache.frames[at].hi = 0;
    if (!ok) release(at);
  }
}

// Every deferred byte of the file to the disk, in file order, adjacent
// pages gathered into one write; 0, or -1 with the error of the first write
// that failed since the last commit.
int commit(FileState& file) {
  std::sort(file.dirty.begin(), file.dirty.end());
  file.dirty.erase(std::unique(file.dirty.begin(), file.dirty.end()), file.dirty.end());
  std::vector<std::uint32_t> run;
  for (long page : file.dirty) {
    std::uint32_t at = cached(file, page);
    if (!at || cache.frames[at - 1].hi == 0) continue;
    const Frame& f = cache.frames[at - 1];
    if (!run.empty()) {
      const Frame& prev = cache.frames[run.back()];
      if (prev.page + 1 != page || prev.hi != pagesize || f.lo != 0) {
        writerun(file, run);
        run.clear();
      }
    }
    run.push_back(at - 1);
  }
  if (!run.empty()) writerun(file, run);
  file.dirty.clear();
  const int error = file.error;
  file.error = 0;
  if (error) {
    errno = error;
    return -1;
  }
  restamp(file, file.writer);
  return 0;
}

void commitall() {
  for (auto& [id, file] : cache.files)
    if (!file.dirty.empty()) commit(file);
}

// The clock hand's pick among full frames: the first not used since its
// last pass.
std::uint32_t victim() {
  for (;;) {
    auto at = static_cast<std::uint32_t>(cache.hand);
    cache.hand = (cache.hand + 1) % cache.frames.size();
    Frame& f = cache.frames[at];
    if (!f.file) continue;
    std::uint32_t& entry = f.file->table[static_cast<std::size_t>(f.page)];
    if (!(entry & usedbit)) return at;
    entry &= framebits;
  }
}

// Frees every frame and its buffer, deferred bytes written first.
void dropall() {
  commitall();
  for (std::uint32_t i = 0; i < cache.frames.size(); ++i)
    if (cache.frames[i].file) release(i);
  cache.frames.clear();
  cache.freeframes.clear();
  cache.runs.clear();
  cache.hand = 0;
}

// A frame for page `page` of the file, entered in its table: a free one, a
// new one while under the bound, else the clock's victim re-used (its
// deferred bytes written first); nullptr when there is no memory for it.
std::uint32_t* newpage(FileState& file, long page) {
  std::uint32_t at = 0;
  if (cache.held >= cache.maxpages) {
    at = victim();
    if (cache.frames[at].hi) writerun(*cache.frames[at].file, {at});
    if (cache.frames[at].file) release(at);
  }
  if (!cache.freeframes.empty()) {
    at = cache.freeframes.back();
    cache.freeframes.pop_back();
  } else {
    at = static_cast<std::uint32_t>(cache.frames.size());
    if (at % runpages == 0) {
      // The last run may be short, to stay within the bound.
      cache.runs.push_back(newrun(std::min(runpages, cache.maxpages - at)));
      if (!cache.runs.back()) {
        cache.runs.pop_back();
        return nullptr;
      }
    }
    cache.frames.emplace_back();
  }
  Frame& f = cache.frames[at];
  f.file = &file;
  f.page = page;
  ++cache.held;
  if (file.table.size() <= static_cast<std::size_t>(page)) file.table.resize(static_cast<std::size_t>(page) + 1);
  file.table[static_cast<std::size_t>(page)] = at + 1;
  return &file.table[static_cast<std::size_t>(page)];
}

// The page read into the frame of `entry` (zeros past the end: nothing to
// read at or past `size`); nullptr (the frame freed) when the read fails.
char* fillpage(const std::uint32_t* entry, long page, int fd, long size) {
  const std::uint32_t at = (*entry & framebits) - 1;
  char* data = buffer(at);
  long got = page * pagesize >= size ? 0 : preadall(fd, data, pagesize, page * pagesize);
  if (got < 0) {
    release(at);
    return nullptr;
  }
  if (got < pagesize) std::memset(data + got, 0, static_cast<std::size_t>(pagesize - got));
  return data;
}

// A look at a cached page, counted as a hit: its frame plus one, 0 when
// it is not cached.
inline std::uint32_t usepage(FileState& file, long pageno) {
  const std::uint32_t hit = cached(file, pageno);
  if (hit) {
    ++cache.stats.hits;
    file.table[static_cast<std::size_t>(pageno)] |= usedbit;
  }
  return hit;
}

// usepage for the page holding bytes [pos, pos + count) whole, 0 also when
// they do not lie in one page: the common case of a record's transfer.
inline std::uint32_t usewithin(FileState& file, long pos, std::size_t count) {
  if (pos < 0 || count == 0 || count > static_cast<std::size_t>(pagesize - pos % pagesize)) return 0;
  return usepage(file, pos / pagesize);
}

// pageof for a page not cached: filled on its first miss.
[[gnu::noinline]] char* pagemiss(FileState& file, int fd, long pageno) {
  ++cache.stats.misses;
  errno = 0;
  if (pageno >= tablepages) return nullptr;
  const std::uint32_t* entry = newpage(file, pageno);
  return entry ? fillpage(entry, pageno, fd, file.size) : nullptr;
}

// The page, from the cache or filled on its first miss; nullptr (errno
// set when it is not merely out of memory) when it cannot be had.
inline char* pageof(FileState& file, int fd, long pageno) {
  if (std::uint32_t hit = usepage(file, pageno)) return buffer(hit - 1);
  return pagemiss(file, fd, pageno);
}

// The part of a read that lies in one page; bytes read or -1. Without room
// for the page the disk is read, and bytes the disk lacks below the known
// end are zero.
long readpart(FileState& file, int fd, long at, char* out, std::size_t count) {
  if (const char* page = pageof(file, fd, at / pagesize)) {
    std::memcpy(out, page + at % pagesize, count);
    return static_cast<long>(count);
  }
  if (errno) return -1;
  long got = preadall(fd, out, count, at);
  if (got < 0) return -1;
  std::memset(out + got, 0, count - static_cast<std::size_t>(got));
  return static_cast<long>(count);
}

// A reader at the known end asks the disk again, in case the file grew
// (or shrank) behind our back; the pages past the old end may then be
// short of the new bytes. Deferred writes past the disk's end keep theirs.
void refreshsize(int fd, FileState& file) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size == file.size) return;
  if (!file.dirty.empty() && st.st_size < file.size) return;
  dropclean(file, std::min<long>(file.size, st.st_size) / pagesize);
  file.size = st.st_size;
}

void copyintopages(const FileState& file, long pos, const char* bytes, std::size_t count) {
  for (long at = pos; at < pos + static_cast<long>(count);) {
    long off = at % pagesize;
    long take = std::min(pagesize - off, pos + static_cast<long>(count) - at);
    if (std::uint32_t hit = cached(file, at / pagesize))
      std::memcpy(buffer(hit - 1) + off, bytes + (at - pos), static_cast<std::size_t>(take));
    at += take;
  }
}

long writethrough(FileState& file, int fd, long pos, const char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t put = pwrite(fd, bytes + done, count - done, pos + static_cast<long>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && done == 0) return -1;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  file.trusted = false;
  copyintopages(file, pos, bytes, done);
  if (done > 0) file.size = std::max(file.size, pos + static_cast<long>(done));
  return static_cast<long>(done);
}

// Marks bytes [off, off + n) of the frame as deferred.
void markdirty(FileState& file, std::uint32_t at, long off, long n) {
  Frame& f = cache.frames[at];
  if (f.hi == 0) {
    f.lo = static_cast<std::uint16_t>(off);
    f.hi = static_cast<std::uint16_t>(off + n);
    file.dirty.push_back(f.page);
  } else {
    f.lo = static_cast<std::uint16_t>(std::min<long>(f.lo, off));
    f.hi = static_cast<std::uint16_t>(std::max<long>(f.hi, off + n));
  }
}

// Copies the write into its pages and leaves it for later; false when a
// page cannot be had, with the part before it done (in `done`).
bool writedeferred(FileState& file, int fd, long pos, const char* bytes, std::size_t count, std::size_t& done) {
  if (!cache.exithooked) cache.exithooked = std::atexit(commitall) == 0;
  file.writer = fd;
  // A record in a cached page: most writes are that.
  if (std::uint32_t hit = usewithin(file, pos, count)) {
    const long start = pos % pagesize;
    std::memcpy(buffer(hit - 1) + start, bytes, count);
    markdirty(file, hit - 1, start, static_cast<long>(count));
    file.size = std::max(file.size, pos + static_cast<long>(count));
    done = count;
    return true;
  }
  for (done = 0; done < count;) {
    const long at = pos + static_cast<long>(done);
    const long off = at % pagesize;
    const std::size_t take = std::min(static_cast<std::size_t>(pagesize - off), count - done);
    char* page = pageof(file, fd, at / pagesize);
    if (!page) return false;
    std::memcpy(page + off, bytes + done, take);
    markdirty(file, cached(file, at / pagesize) - 1, off, static_cast<long>(take));
    done += take;
    file.size = std::max(file.size, at + static_cast<long>(take));
  }
  return true;
}

// A file this program still has open, whose stamp it took after writing
// it: opened once more (as a flush reopens a file) it keeps its pages. A
// change by another program in the same clock tick could go unseen, but
// so could any change while the file is open, which is not checked either.
bool reopened(const FileState& file) { return file.users > 0 && file.ours; }

}  // namespace

void cacheopen(FileId id, int fd) {
  FileState& file = fileof(id);
  // Deferred writes go out first; a failure stays for the writer's commit.
  if (!file.dirty.empty() && commit(file) != 0) file.error = errno;
  struct stat st {};
  const bool known = fstat(fd, &st) == 0;
  if (!(known && file.trusted && file.stamp == stampof(st) && (settled(file.stamp) || reopened(file))))
    dropclean(file, 0);
  ++file.users;
  file.size = known ? st.st_size : 0;
  file.trusted = known;
  file.ours = file.ours && known && file.stamp == stampof(st);
  if (known) file.stamp = stampof(st);
}

int cacheclose(FileId id, int fd) {
  auto it = cache.files.find(id);
  if (it == cache.files.end()) return 0;
  FileState& file = it->second;
  int result = 0;
  if (file.writer == fd) {
    result = commit(file);
    file.writer = -1;
  }
  if (--file.users > 0) return result;
  if (!file.trusted) restamp(file, fd);
  const bool empty = std::none_of(file.table.begin(), file.table.end(), [](std::uint32_t e) { return e != 0; });
  if (empty) {
    for (FileState*& r : cache.recent)
      if (r == &file) r = nullptr;
    cache.files.erase(it);
  }
  return result;
}

namespace {

// cacheread but for a read inside one cached page below the known end.
[[gnu::noinline]] long readslow(FileState& file, int fd, long pos, void* buffer, std::size_t count) {
  if (pos >= file.size || count > static_cast<std::size_t>(file.size - pos)) refreshsize(fd, file);
  if (pos >= file.size || count == 0) return 0;
  std::size_t n = std::min(count, static_cast<std::size_t>(file.size - pos));
  char* out = static_cast<char*>(buffer);
  if (n >= bypass || cache.maxpages == 0) {
    if (!file.dirty.empty() && commit(file) != 0) return -1;
    return preadall(fd, out, n, pos);
  }
  std::size_t done = 0;
  while (done < n) {
    long at = pos + static_cast<long>(done);
    std::size_t take = std::min(static_cast<std::size_t>(pagesize - at % pagesize), n - done);
    long got = readpart(file, fd, at, out + done, take);
    if (got < 0) return done ? static_cast<long>(done) : -1;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long>(done);
}

}  // namespace

long cacheread(FileId id, int fd, long pos, void* into, std::size_t count) {
  FileState& file = fileof(id);
  // A record in a cached page below the known end: most reads are that.
  if (pos >= 0 && static_cast<long>(count) <= file.size - pos)
    if (std::uint32_t hit = usewithin(file, pos, count)) {
      std::memcpy(into, buffer(hit - 1) + pos % pagesize, count);
      return static_cast<long>(count);
    }
  return readslow(file, fd, pos, into, count);
}

long cachewrite(FileId id, int fd, long pos, const void* buffer, std::size_t count, bool deferred) {
  FileState& file = fileof(id);
  const char* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  if (deferred && count < bypass && cache.maxpages > 0 && writedeferred(file, fd, pos, bytes, count, done))
    return static_cast<long>(count);
  long put = writethrough(file, fd, pos + static_cast<long>(done), bytes + done, count - done);
  if (put < 0) return done ? static_cast<long>(done) : -1;
  return static_cast<long>(done) + put;
}

int cachecommit(FileId id) {
  auto it = cache.files.find(id);
  return it == cache.files.end() ? 0 : commit(it->second);
}

long cachesize(FileId id, int fd) {
  FileState& file = fileof(id);
  refreshsize(fd, file);
  return file.size;
}

void cacheprefetch(FileId id, long pos, std::size_t count) {
  const FileState& file = fileof(id);
  const std::uint32_t hit = pos >= 0 && count > 0 ? cached(file, pos / pagesize) : 0;
  if (!hit) return;
  // Every line the bytes touch, up to the page's end.
  constexpr long line = 64;
  const char* page = buffer(hit - 1);
  const long end = std::min(pagesize, pos % pagesize + static_cast<long>(count));
  for (long at = (pos % pagesize) & -line; at < end; at += line) __builtin_prefetch(page + at);
}

void cachelimit(std::size_t bytes) {
  dropall();
  cache.maxpages = std::min<std::size_t>(bytes / pagesize, framebits - 1);
}

CacheStats cachestats() {
  CacheStats stats = cache.stats;
  stats.pages = cache.held;
  return stats;
}

void cachereset() {
  const bool hooked = cache.exithooked;
  cache = Cache{};
  cache.exithooked = hooked;
}

}  // namespace pc
