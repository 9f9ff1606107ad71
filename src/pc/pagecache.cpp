// The page cache's read and write paths: a hit is looked up in the file's
// table (pageframes.h), a miss fills a frame, a deferred write marks its
// bytes dirty, every other write goes through to the disk.
#include "pc/pagecache.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/check.h"
#include "pc/pageframes.h"

namespace pc {

using namespace pagecache;

namespace {

constexpr std::size_t bypass = 16 * pagesize;  // reads this large go straight to the disk
constexpr long tablepages = 1L << 20;          // pages from 4 GiB on are never cached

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
  CALGEN_CHECK(f.file == &file && f.lo < f.hi && f.hi <= pagesize && file.writer >= 0);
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

void pagecacheopen(FileId id, int fd) {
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

int pagecacheclose(FileId id, int fd) {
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

// pagecacheread but for a read inside one cached page below the known end.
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

long pagecacheread(FileId id, int fd, long pos, void* into, std::size_t count) {
  FileState& file = fileof(id);
  // A record in a cached page below the known end: most reads are that.
  if (pos >= 0 && static_cast<long>(count) <= file.size - pos)
    if (std::uint32_t hit = usewithin(file, pos, count)) {
      std::memcpy(into, buffer(hit - 1) + pos % pagesize, count);
      return static_cast<long>(count);
    }
  return readslow(file, fd, pos, into, count);
}

long pagecachewrite(FileId id, int fd, long pos, const void* buffer, std::size_t count, bool deferred) {
  FileState& file = fileof(id);
  const char* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  if (deferred && count < bypass && cache.maxpages > 0 && writedeferred(file, fd, pos, bytes, count, done))
    return static_cast<long>(count);
  long put = writethrough(file, fd, pos + static_cast<long>(done), bytes + done, count - done);
  if (put < 0) return done ? static_cast<long>(done) : -1;
  return static_cast<long>(done) + put;
}

int pagecachecommit(FileId id) {
  auto it = cache.files.find(id);
  return it == cache.files.end() ? 0 : commit(it->second);
}

long pagecachesize(FileId id, int fd) {
  FileState& file = fileof(id);
  refreshsize(fd, file);
  return file.size;
}

void pagecacheprefetch(FileId id, long pos, std::size_t count) {
  const FileState& file = fileof(id);
  const std::uint32_t hit = pos >= 0 && count > 0 ? cached(file, pos / pagesize) : 0;
  if (!hit) return;
  // Every line the bytes touch, up to the page's end.
  constexpr long line = 64;
  const char* page = buffer(hit - 1);
  const long end = std::min(pagesize, pos % pagesize + static_cast<long>(count));
  for (long at = (pos % pagesize) & -line; at < end; at += line) __builtin_prefetch(page + at);
}

void pagecachelimit(std::size_t bytes) {
  dropall();
  cache.maxpages = std::min<std::size_t>(bytes / pagesize, framebits - 1);
}

PageCacheStats pagecachestats() {
  PageCacheStats stats = cache.stats;
  stats.pages = cache.held;
  return stats;
}

void pagecachereset() {
  const bool hooked = cache.exithooked;
  cache = Cache{};
  cache.exithooked = hooked;
}

}  // namespace pc
