// The page cache's frames and their write-back, shared by the cache's
// read and write paths (pagecache.cpp). Pages are 4 KiB, held in frames;
// each file has a table from page number to frame, so a hit is two array
// lookups. Eviction is by clock (second chance): a hit only sets the `used`
// bit of the page's table entry, and the hand passes over used pages once,
// clearing the bit, before it takes one; the hit touches nothing but the
// table and the page.
//
// Invariants (checked where frames are taken, freed and written):
//   - frames.size() <= maxpages and the runs hold exactly frames.size()
//     buffers rounded up to a run, never past maxpages, so the memory held
//     stays within the bound; a free frame (file == nullptr) keeps its buffer
//     for the next fill. Every frame is held or listed free.
//   - file->table[page] & framebits == i + 1 exactly when frames[i] holds
//     that page of that file; 0 otherwise.
//   - A frame with deferred bytes (hi > lo) is listed in its file's `dirty`
//     and the file has a writer; a dirty frame is written before it is
//     freed, and freed unwritten only after a failed write, whose error the
//     file keeps for its next commit.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pc/pagecache.h"

namespace pc::pagecache {

inline constexpr long pagesize = 4096;
inline constexpr std::uint32_t usedbit = 1u << 31;  // in a table entry: hit since the clock hand passed
inline constexpr std::uint32_t framebits = usedbit - 1;
// The least default bound: room for the working set of a million-record
// file and its index (about 100 MB) with some to spare.
inline constexpr std::size_t leastbound = std::size_t{128} << 20;
// The bound unless one is set: a quarter of the machine's memory, so that
// files ten times that size still fit while the rest of the machine keeps
// its room.
std::size_t defaultpages();
// Page buffers come in runs of up to 2 MiB (pageframes.cpp).
inline constexpr std::size_t runpages = 512;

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

struct FreeRun {
  void operator()(char* p) const { std::free(p); }
};
using Run = std::unique_ptr<char, FreeRun>;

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
  std::size_t maxpages = defaultpages();
  bool exithooked = false;
  PageCacheStats stats;
};

extern Cache cache;

inline char* buffer(std::size_t frame) {
  return cache.runs[frame / runpages].get() + frame % runpages * pagesize;
}

// The frame holding the page plus one, 0 when it is not cached.
inline std::uint32_t cached(const FileState& file, long page) {
  auto p = static_cast<std::size_t>(page);
  return p < file.table.size() ? file.table[p] & framebits : 0;
}

// Frees the frame, which holds no deferred bytes, for the next fill.
void release(std::uint32_t frame);
// A frame for page `page` of the file, entered in its table: a free one, a
// new one while under the bound, else the clock's victim re-used (its
// deferred bytes written first); nullptr when there is no memory for it.
std::uint32_t* newpage(FileState& file, long page);
// The page read into the frame of `entry` (zeros past the end: nothing to
// read at or past `size`); nullptr (the frame freed) when the read fails.
char* fillpage(const std::uint32_t* entry, long page, int fd, long size);
// Pages of the file with no deferred bytes, from `frompage` on.
void dropclean(FileState& file, long frompage);
// Frees every frame and its buffer, deferred bytes written first.
void dropall();

// Every deferred byte of the file to the disk, in file order, adjacent
// pages gathered into one write; 0, or -1 with the error of the first write
// that failed since the last commit.
int commit(FileState& file);
void commitall();
// Notes the file's status as it is now that the disk holds what the pages do.
void restamp(FileState& file, int fd);
inline Stamp stampof(const struct stat& st) { return Stamp{st.st_size, st.st_mtim, st.st_ctim}; }

// pread until `count` bytes or the end of the file.
long preadall(int fd, char* out, std::size_t count, long pos);

}  // namespace pc::pagecache
