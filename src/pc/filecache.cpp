// The read cache. Pages are 4 KiB, held in frames; each file has a table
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
#include "pc/filecache.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

struct PageKey {
  FileId id;
  long page = 0;
  bool operator==(const PageKey&) const = default;
};

struct PageHash {
  std::size_t operator()(const PageKey& k) const {
    std::size_t h = std::hash<dev_t>{}(k.id.dev);
    h = h * 1000003u ^ std::hash<ino_t>{}(k.id.ino);
    return h * 1000003u ^ std::hash<long>{}(k.page);
  }
};

struct FileHash {
  std::size_t operator()(const FileId& id) const {
    return std::hash<dev_t>{}(id.dev) * 1000003u ^ std::hash<ino_t>{}(id.ino);
  }
};

struct FileState {
  long size = 0;
  int users = 0;
  std::vector<std::uint32_t> table;  // page number -> frame index + 1 (0: not cached), used bit
};

struct Frame {
  FileState* file = nullptr;  // nullptr: free
  long page = 0;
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
  FileId lastid;                // the file asked for last, and its state
  FileState* last = nullptr;
  std::unordered_set<PageKey, PageHash> seen;  // pages missed once, not cached
  std::deque<PageKey> seenorder;               // the same, oldest first
  std::size_t maxpages = defaultbound / pagesize;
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
  cache.freeframes.push_back(frame);
  --cache.held;
}

void droppages(FileState& file, long frompage) {
  for (std::size_t p = static_cast<std::size_t>(frompage); p < file.table.size(); ++p)
    if (file.table[p]) release((file.table[p] & framebits) - 1);
}

// Frees every frame and its buffer.
void dropall() {
  for (std::uint32_t i = 0; i < cache.frames.size(); ++i)
    if (cache.frames[i].file) release(i);
  cache.frames.clear();
  cache.freeframes.clear();
  cache.runs.clear();
  cache.hand = 0;
}

// The file's state, made when it has none; the last one asked for is kept
// at hand, since reads come in runs on one file.
FileState& fileof(FileId id) {
  if (!cache.last || !(cache.lastid == id)) {
    cache.last = &cache.files[id];
    cache.lastid = id;
  }
  return *cache.last;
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

// A frame for page `page` of the file, entered in its table: a free one, a
// new one while under the bound, else the clock's victim re-used; nullptr
// when there is no memory for it.
std::uint32_t* newpage(FileState& file, long page) {
  std::uint32_t at = 0;
  if (cache.held >= cache.maxpages) {
    at = victim();
    release(at);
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

// Pages enter the cache on their second miss: a page read once (a record
// looked up at random) costs no more than a plain read and pushes out
// nothing, while the nodes and records read again and again stay.
bool missedbefore(const PageKey& key) {
  if (cache.seen.erase(key)) return true;
  if (cache.seenorder.size() >= cache.maxpages) {
    cache.seen.erase(cache.seenorder.front());
    cache.seenorder.pop_front();
  }
  cache.seen.insert(key);
  cache.seenorder.push_back(key);
  return false;
}

// The page read into the frame of `entry`; nullptr (the frame freed) when
// the read fails.
const char* fillpage(const std::uint32_t* entry, long page, int fd) {
  char* data = buffer((*entry & framebits) - 1);
  long got = preadall(fd, data, pagesize, page * pagesize);
  if (got < 0) {
    release((*entry & framebits) - 1);
    return nullptr;
  }
  if (got < pagesize) std::memset(data + got, 0, static_cast<std::size_t>(pagesize - got));
  return data;
}

// The frame holding the page plus one, 0 when it is not cached.
std::uint32_t cached(const FileState& file, long page) {
  auto p = static_cast<std::size_t>(page);
  return p < file.table.size() ? file.table[p] & framebits : 0;
}

// The part of a read that lies in one page: from the cache, or from the
// disk; bytes read or -1.
long readpart(FileId id, FileState& file, int fd, long at, char* out, std::size_t count) {
  long pageno = at / pagesize;
  const char* page = nullptr;
  if (std::uint32_t hit = cached(file, pageno)) {
    ++cache.stats.hits;
    file.table[static_cast<std::size_t>(pageno)] |= usedbit;
    page = buffer(hit - 1);
  } else {
    ++cache.stats.misses;
    if (pageno >= tablepages || !missedbefore(PageKey{id, pageno})) return preadall(fd, out, count, at);
    const std::uint32_t* entry = newpage(file, pageno);
    if (!entry) return preadall(fd, out, count, at);  // no memory for the page
    if (!(page = fillpage(entry, pageno, fd))) return -1;
  }
  std::memcpy(out, page + at % pagesize, count);
  return static_cast<long>(count);
}

// A reader at the known end asks the disk again, in case the file grew
// behind our back; the last page may then be short of the new bytes.
void refreshsize(int fd, FileState& file) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size == file.size) return;
  droppages(file, std::min<long>(file.size, st.st_size) / pagesize);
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

}  // namespace

void cacheopen(FileId id, int fd) {
  FileState& file = fileof(id);
  droppages(file, 0);
  ++file.users;
  struct stat st {};
  file.size = fstat(fd, &st) == 0 ? st.st_size : 0;
}

void cacheclose(FileId id) {
  auto it = cache.files.find(id);
  if (it == cache.files.end() || --it->second.users > 0) return;
  droppages(it->second, 0);
  if (cache.last == &it->second) cache.last = nullptr;
  cache.files.erase(it);
}

long cacheread(FileId id, int fd, long pos, void* buffer, std::size_t count) {
  FileState& file = fileof(id);
  if (pos >= file.size || count > static_cast<std::size_t>(file.size - pos)) refreshsize(fd, file);
  if (pos >= file.size || count == 0) return 0;
  std::size_t n = std::min(count, static_cast<std::size_t>(file.size - pos));
  char* out = static_cast<char*>(buffer);
  if (n >= bypass || cache.maxpages == 0) return preadall(fd, out, n, pos);
  std::size_t done = 0;
  while (done < n) {
    long at = pos + static_cast<long>(done);
    std::size_t take = std::min(static_cast<std::size_t>(pagesize - at % pagesize), n - done);
    long got = readpart(id, file, fd, at, out + done, take);
    if (got < 0) return done ? static_cast<long>(done) : -1;
    done += static_cast<std::size_t>(got);
    if (static_cast<std::size_t>(got) < take) break;  // the disk ended early
  }
  return static_cast<long>(done);
}

long cachewrite(FileId id, int fd, long pos, const void* buffer, std::size_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    ssize_t put = pwrite(fd, bytes + done, count - done, pos + static_cast<long>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && done == 0) return -1;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  FileState& file = fileof(id);
  copyintopages(file, pos, bytes, done);
  file.size = std::max(file.size, pos + static_cast<long>(done));
  return static_cast<long>(done);
}

long cachesize(FileId id, int fd) {
  FileState& file = fileof(id);
  refreshsize(fd, file);
  return file.size;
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

void cachereset() { cache = Cache{}; }

}  // namespace pc
