// The read cache. Pages are 4 KiB, held in frames; each file has a table
// from page number to frame, so a hit is two array lookups. Eviction is by
// clock (second chance): a hit only sets the frame's `used` bit, and the hand
// passes over used frames once, clearing the bit, before it takes one.
//
// Invariants:
//   - frames.size() <= maxpages, so the memory held stays within the bound;
//     a free frame (file == nullptr) keeps its buffer for the next fill.
//   - file->table[page] == i + 1 exactly when frames[i] holds that page of
//     that file; 0 otherwise.
#include "pc/filecache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
  std::vector<std::uint32_t> table;  // page number -> frame index + 1, 0: not cached
};

struct Frame {
  FileState* file = nullptr;  // nullptr: free
  long page = 0;
  bool used = false;  // hit since the clock hand last passed
  std::unique_ptr<char[]> data;
};

struct Cache {
  std::vector<Frame> frames;
  std::vector<std::uint32_t> freeframes;
  std::size_t hand = 0;
  std::size_t held = 0;  // frames holding a page
  // Element references stay valid across rehashing: frames point into it.
  std::unordered_map<FileId, FileState, FileHash> files;
  std::unordered_set<PageKey, PageHash> seen;  // pages missed once, not cached
  std::deque<PageKey> seenorder;               // the same, oldest first
  std::size_t maxpages = defaultbound / pagesize;
  CacheStats stats;
};

Cache cache;

void release(std::uint32_t frame) {
  Frame& f = cache.frames[frame];
  f.file->table[static_cast<std::size_t>(f.page)] = 0;
  f.file = nullptr;
  cache.freeframes.push_back(frame);
  --cache.held;
}

void droppages(FileState& file, long frompage) {
  for (std::size_t p = static_cast<std::size_t>(frompage); p < file.table.size(); ++p)
    if (file.table[p]) release(file.table[p] - 1);
}

// Frees frames from the top until there are no more than `pages`.
void shrinkto(std::size_t pages) {
  while (cache.frames.size() > pages) {
    if (cache.frames.back().file) release(static_cast<std::uint32_t>(cache.frames.size() - 1));
    cache.frames.pop_back();
  }
  std::erase_if(cache.freeframes, [](std::uint32_t f) { return f >= cache.frames.size(); });
  if (cache.hand >= cache.frames.size()) cache.hand = 0;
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
    if (!f.used) return at;
    f.used = false;
  }
}

// A frame for page `page` of the file, entered in its table: a free one, a
// new one while under the bound, else the clock's victim re-used.
Frame& newpage(FileState& file, long page) {
  std::uint32_t at;
  if (cache.held >= cache.maxpages) {
    at = victim();
    release(at);
  }
  if (!cache.freeframes.empty()) {
    at = cache.freeframes.back();
    cache.freeframes.pop_back();
  } else {
    at = static_cast<std::uint32_t>(cache.frames.size());
    cache.frames.emplace_back();
  }
  Frame& f = cache.frames[at];
  if (!f.data) f.data = std::make_unique<char[]>(pagesize);
  f.file = &file;
  f.page = page;
  f.used = false;
  ++cache.held;
  if (file.table.size() <= static_cast<std::size_t>(page)) file.table.resize(static_cast<std::size_t>(page) + 1);
  file.table[static_cast<std::size_t>(page)] = at + 1;
  return f;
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

const char* fillpage(FileState& file, long page, int fd) {
  Frame& f = newpage(file, page);
  char* data = f.data.get();
  long got = preadall(fd, data, pagesize, page * pagesize);
  if (got < 0) {
    release(file.table[static_cast<std::size_t>(page)] - 1);
    return nullptr;
  }
  if (got < pagesize) std::memset(data + got, 0, static_cast<std::size_t>(pagesize - got));
  return data;
}

// The frame holding the page, nullptr when it is not cached.
Frame* cached(const FileState& file, long page) {
  auto p = static_cast<std::size_t>(page);
  return p < file.table.size() && file.table[p] ? &cache.frames[file.table[p] - 1] : nullptr;
}

// The part of a read that lies in one page: from the cache, or from the
// disk; bytes read or -1.
long readpart(FileId id, FileState& file, int fd, long at, char* out, std::size_t count) {
  long pageno = at / pagesize;
  const char* page = nullptr;
  if (Frame* hit = cached(file, pageno)) {
    ++cache.stats.hits;
    hit->used = true;
    page = hit->data.get();
  } else {
    ++cache.stats.misses;
    if (pageno >= tablepages || !missedbefore(PageKey{id, pageno})) return preadall(fd, out, count, at);
    if (!(page = fillpage(file, pageno, fd))) return -1;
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
    if (Frame* hit = cached(file, at / pagesize))
      std::memcpy(hit->data.get() + off, bytes + (at - pos), static_cast<std::size_t>(take));
    at += take;
  }
}

}  // namespace

void cacheopen(FileId id, int fd) {
  FileState& file = cache.files[id];
  droppages(file, 0);
  ++file.users;
  struct stat st {};
  file.size = fstat(fd, &st) == 0 ? st.st_size : 0;
}

void cacheclose(FileId id) {
  auto it = cache.files.find(id);
  if (it == cache.files.end() || --it->second.users > 0) return;
  droppages(it->second, 0);
  cache.files.erase(it);
}

long cacheread(FileId id, int fd, long pos, void* buffer, std::size_t count) {
  FileState& file = cache.files[id];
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
  FileState& file = cache.files[id];
  copyintopages(file, pos, bytes, done);
  file.size = std::max(file.size, pos + static_cast<long>(done));
  return static_cast<long>(done);
}

long cachesize(FileId id, int fd) {
  FileState& file = cache.files[id];
  refreshsize(fd, file);
  return file.size;
}

void cachelimit(std::size_t bytes) {
  cache.maxpages = bytes / pagesize;
  shrinkto(cache.maxpages);
}

CacheStats cachestats() {
  CacheStats stats = cache.stats;
  stats.pages = cache.held;
  return stats;
}

void cachereset() { cache = Cache{}; }

}  // namespace pc
