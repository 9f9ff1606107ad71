// The page cache's frames: taking, filling and freeing them, the clock
// hand, and writing deferred bytes back.
#include "pc/pageframes.h"

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/check.h"
#include "pc/faults.h"

namespace pc::pagecache {

Cache cache;

namespace {

// Runs aligned so that the system can back them with huge pages: a scan in
// key order over a large file touches its pages at random, and one TLB
// entry then covers 512 of them.
constexpr std::size_t runbytes = runpages * pagesize;

Run newrun(std::size_t pages) {
  std::size_t bytes = pages * pagesize;
  if (pages < runpages) return Run(static_cast<char*>(std::malloc(bytes)));
  auto* p = static_cast<char*>(std::aligned_alloc(runbytes, runbytes));
  if (p) madvise(p, runbytes, MADV_HUGEPAGE);
  return Run(p);
}

}  // namespace

void release(std::uint32_t frame) {
  Frame& f = cache.frames[frame];
  CALGEN_CHECK(f.file != nullptr && (f.file->table[static_cast<std::size_t>(f.page)] & framebits) == frame + 1);
  // Deferred bytes are written, or their write failed, before the frame goes.
  CALGEN_CHECK(f.hi == 0);
  f.file->table[static_cast<std::size_t>(f.page)] = 0;
  f.file = nullptr;
  f.lo = f.hi = 0;
  cache.freeframes.push_back(frame);
  --cache.held;
}

void restamp(FileState& file, int fd) {
  struct stat st {};
  file.trusted = fd >= 0 && fstat(fd, &st) == 0;
  file.ours = file.trusted;
  if (file.trusted) file.stamp = stampof(st);
}

void dropclean(FileState& file, long frompage) {
  for (std::size_t p = static_cast<std::size_t>(frompage); p < file.table.size(); ++p)
    if (file.table[p] && cache.frames[(file.table[p] & framebits) - 1].hi == 0)
      release((file.table[p] & framebits) - 1);
}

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

namespace {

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
  CALGEN_CHECK(file.writer >= 0);
  std::vector<iovec> pieces;
  for (std::uint32_t at : run) {
    const Frame& f = cache.frames[at];
    CALGEN_CHECK(f.file == &file && f.lo < f.hi && f.hi <= pagesize);
    pieces.push_back(iovec{buffer(at) + f.lo, static_cast<std::size_t>(f.hi - f.lo)});
  }
  const Frame& head = cache.frames[run.front()];
  const bool ok = file.writer >= 0 && pwriteall(file.writer, pieces, head.page * pagesize + head.lo);
  if (!ok && !file.error) file.error = file.writer >= 0 ? errno : EBADF;
  CALGEN_CHECK(ok || file.error != 0);
  for (std::uint32_t at : run) {
    cache.frames[at].lo = cache.frames[at].hi = 0;
    if (!ok) release(at);
  }
}

}  // namespace

int commit(FileState& file) {
  std::sort(file.dirty.begin(), file.dirty.end());
  file.dirty.erase(std::unique(file.dirty.begin(), file.dirty.end()), file.dirty.end());
  std::vector<std::uint32_t> run;
  for (long page : file.dirty) {
    std::uint32_t at = cached(file, page);
    CALGEN_CHECK(!at || (cache.frames[at - 1].file == &file && cache.frames[at - 1].page == page));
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

namespace {

// The clock hand's pick among full frames: the first not used since its
// last pass.
std::uint32_t victim() {
  CALGEN_CHECK(cache.held > 0);
  for (;;) {
    auto at = static_cast<std::uint32_t>(cache.hand);
    cache.hand = (cache.hand + 1) % cache.frames.size();
    Frame& f = cache.frames[at];
    if (!f.file) continue;
    std::uint32_t& entry = f.file->table[static_cast<std::size_t>(f.page)];
    CALGEN_CHECK((entry & framebits) == at + 1);
    if (!(entry & usedbit)) return at;
    entry &= framebits;
  }
}

}  // namespace

void dropall() {
  commitall();
  for (std::uint32_t i = 0; i < cache.frames.size(); ++i)
    if (cache.frames[i].file) release(i);
  cache.frames.clear();
  cache.freeframes.clear();
  cache.runs.clear();
  cache.hand = 0;
  CALGEN_CHECK(cache.held == 0);
}

std::size_t defaultpages() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long bytes = sysconf(_SC_PAGESIZE);
  const std::size_t memory = pages > 0 && bytes > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(bytes) : 0;
  return std::min<std::size_t>(std::max(leastbound, memory / 4) / pagesize, framebits - 1);
}

namespace {

// The frames a new page may take before one is re-used: within the bound,
// and above the least bound no more than the files open hold, so that the
// pages of files closed (or gone) make room rather than more memory.
std::size_t roomnow() {
  const std::size_t least = std::min(cache.maxpages, leastbound / pagesize);
  if (cache.held < least) return cache.maxpages;
  std::size_t open = 0;
  for (const auto& [id, file] : cache.files)
    if (file.users > 0) open += static_cast<std::size_t>(file.size / pagesize + 1);
  return std::min(cache.maxpages, std::max(least, open));
}

}  // namespace

std::uint32_t* newpage(FileState& file, long page) {
  std::uint32_t at = 0;
  if (cache.held >= roomnow()) {
    at = victim();
    if (cache.frames[at].hi) writerun(*cache.frames[at].file, {at});
    if (cache.frames[at].file) release(at);
  }
  if (!cache.freeframes.empty()) {
    at = cache.freeframes.back();
    cache.freeframes.pop_back();
    CALGEN_CHECK(cache.frames[at].file == nullptr && cache.frames[at].hi == 0);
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
  // Within the bound, a run for every runpages frames, each frame held or free.
  CALGEN_CHECK(cache.frames.size() <= cache.maxpages);
  CALGEN_CHECK(cache.runs.size() == (cache.frames.size() + runpages - 1) / runpages);
  CALGEN_CHECK(cache.held + cache.freeframes.size() == cache.frames.size());
  return &file.table[static_cast<std::size_t>(page)];
}

char* fillpage(const std::uint32_t* entry, long page, int fd, long size) {
  const std::uint32_t at = (*entry & framebits) - 1;
  CALGEN_CHECK(cache.frames[at].page == page && cache.frames[at].hi == 0);
  char* data = buffer(at);
  long got = page * pagesize >= size ? 0 : preadall(fd, data, pagesize, page * pagesize);
  if (got < 0) {
    release(at);
    return nullptr;
  }
  if (got < pagesize) std::memset(data + got, 0, static_cast<std::size_t>(pagesize - got));
  return data;
}

}  // namespace pc::pagecache
