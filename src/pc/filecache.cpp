// The read cache. Pages are 4 KiB; one LRU list holds every page of every
// file, most recently used first, with a hash index from (file, page
// number) to its place in the list.
#include "pc/filecache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace pc {
namespace {

constexpr long pagesize = 4096;
constexpr std::size_t bypass = 16 * pagesize;  // reads this large go straight to the disk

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

struct Page {
  PageKey key;
  std::unique_ptr<char[]> data;
};

struct FileState {
  long size = 0;
  int users = 0;
};

struct Cache {
  std::list<Page> lru;  // front: most recently used
  std::unordered_map<PageKey, std::list<Page>::iterator, PageHash> index;
  std::unordered_map<FileId, FileState, FileHash> files;
  std::unordered_set<PageKey, PageHash> seen;  // pages missed once, not cached
  std::deque<PageKey> seenorder;               // the same, oldest first
  std::size_t maxpages = (8u << 20) / pagesize;
  CacheStats stats;
};

Cache cache;

void droppages(FileId id, long frompage) {
  for (auto it = cache.lru.begin(); it != cache.lru.end();) {
    if (it->key.id == id && it->key.page >= frompage) {
      cache.index.erase(it->key);
      it = cache.lru.erase(it);
    } else {
      ++it;
    }
  }
}

void evictdownto(std::size_t pages) {
  while (cache.lru.size() > pages) {
    cache.index.erase(cache.lru.back().key);
    cache.lru.pop_back();
  }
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

// The place for a new page at the front of the list: the least recently
// used page, re-keyed, when the cache is full (no allocation on that path),
// otherwise a fresh one.
std::list<Page>::iterator newpage(const PageKey& key) {
  if (!cache.lru.empty() && cache.lru.size() >= cache.maxpages) {
    auto victim = std::prev(cache.lru.end());
    auto node = cache.index.extract(victim->key);
    victim->key = key;
    node.key() = key;
    cache.lru.splice(cache.lru.begin(), cache.lru, victim);
    cache.index.insert(std::move(node));
  } else {
    cache.lru.push_front(Page{key, std::make_unique<char[]>(pagesize)});
    cache.index.emplace(key, cache.lru.begin());
  }
  return cache.lru.begin();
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

const char* fillpage(const PageKey& key, int fd) {
  auto page = newpage(key);
  char* data = page->data.get();
  long got = preadall(fd, data, pagesize, key.page * pagesize);
  if (got < 0) {
    cache.index.erase(key);
    cache.lru.erase(page);
    return nullptr;
  }
  if (got < pagesize) std::memset(data + got, 0, static_cast<std::size_t>(pagesize - got));
  return data;
}

// The part of a read that lies in one page: from the cache, or from the
// disk; bytes read or -1.
long readpart(FileId id, int fd, long at, char* out, std::size_t count) {
  PageKey key{id, at / pagesize};
  const char* page = nullptr;
  if (auto hit = cache.index.find(key); hit != cache.index.end()) {
    ++cache.stats.hits;
    cache.lru.splice(cache.lru.begin(), cache.lru, hit->second);
    page = hit->second->data.get();
  } else {
    ++cache.stats.misses;
    if (!missedbefore(key)) return preadall(fd, out, count, at);
    if (!(page = fillpage(key, fd))) return -1;
  }
  std::memcpy(out, page + at % pagesize, count);
  return static_cast<long>(count);
}

// A reader at the known end asks the disk again, in case the file grew
// behind our back; the last page may then be short of the new bytes.
void refreshsize(FileId id, int fd, FileState& file) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size == file.size) return;
  droppages(id, std::min<long>(file.size, st.st_size) / pagesize);
  file.size = st.st_size;
}

void copyintopages(FileId id, long pos, const char* bytes, std::size_t count) {
  for (long at = pos; at < pos + static_cast<long>(count);) {
    long pageno = at / pagesize;
    long off = at % pagesize;
    long take = std::min(pagesize - off, pos + static_cast<long>(count) - at);
    if (auto hit = cache.index.find(PageKey{id, pageno}); hit != cache.index.end())
      std::memcpy(hit->second->data.get() + off, bytes + (at - pos), static_cast<std::size_t>(take));
    at += take;
  }
}

}  // namespace

void cacheopen(FileId id, int fd) {
  droppages(id, 0);
  FileState& file = cache.files[id];
  ++file.users;
  struct stat st {};
  file.size = fstat(fd, &st) == 0 ? st.st_size : 0;
}

void cacheclose(FileId id) {
  auto it = cache.files.find(id);
  if (it == cache.files.end() || --it->second.users > 0) return;
  droppages(id, 0);
  cache.files.erase(it);
}

long cacheread(FileId id, int fd, long pos, void* buffer, std::size_t count) {
  FileState& file = cache.files[id];
  if (pos >= file.size || count > static_cast<std::size_t>(file.size - pos)) refreshsize(id, fd, file);
  if (pos >= file.size || count == 0) return 0;
  std::size_t n = std::min(count, static_cast<std::size_t>(file.size - pos));
  char* out = static_cast<char*>(buffer);
  if (n >= bypass || cache.maxpages == 0) return preadall(fd, out, n, pos);
  std::size_t done = 0;
  while (done < n) {
    long at = pos + static_cast<long>(done);
    std::size_t take = std::min(static_cast<std::size_t>(pagesize - at % pagesize), n - done);
    long got = readpart(id, fd, at, out + done, take);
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
  copyintopages(id, pos, bytes, done);
  FileState& file = cache.files[id];
  file.size = std::max(file.size, pos + static_cast<long>(done));
  return static_cast<long>(done);
}

long cachesize(FileId id, int fd) {
  FileState& file = cache.files[id];
  refreshsize(id, fd, file);
  return file.size;
}

void cachelimit(std::size_t bytes) {
  cache.maxpages = bytes / pagesize;
  evictdownto(cache.maxpages);
}

CacheStats cachestats() {
  CacheStats stats = cache.stats;
  stats.pages = cache.lru.size();
  return stats;
}

void cachereset() { cache = Cache{}; }

}  // namespace pc
