// The read cache of the DOS file services: pages of open files kept in
// memory, shared by every handle on the same file, pages not used lately
// going first when the memory bound is reached.
//
// Invariants:
//   - The disk always holds everything written: cachewrite writes through
//     at once and only then copies the bytes into cached pages. A page is
//     never the source of a write, so losing the cache loses nothing.
//   - A cached page holds the file's bytes as they were when it was filled
//     plus every write made through the cache since; bytes past the file's
//     end at fill time are zero, which is what a later extension by a write
//     elsewhere leaves there.
//   - Every open of a file drops its pages (another program, or a handle
//     not opened here, may have changed it), and the last close frees them.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace pc {

// A file's identity, whatever name or handle it is reached by.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};

// A handle on the file `fd` has been opened: forget its pages, take its size.
void cacheopen(FileId id, int fd);
// A handle on the file has been closed.
void cacheclose(FileId id);
// Up to `count` bytes from `pos` (fewer at the end of the file), or -1 with
// errno when nothing could be read.
long cacheread(FileId id, int fd, long pos, void* buffer, std::size_t count);
// Writes at `pos` through to the disk; bytes written, or -1 with errno.
long cachewrite(FileId id, int fd, long pos, const void* buffer, std::size_t count);
// The file's length, asked of the disk in case another program changed it.
long cachesize(FileId id, int fd);

// The memory bound over all files (128 MiB unless set), in bytes; every
// page is dropped.
void cachelimit(std::size_t bytes);
// Counters for measuring the cache.
struct CacheStats {
  long hits = 0;
  long misses = 0;
  std::size_t pages = 0;  // pages held now
};
CacheStats cachestats();
// Frees every page and forgets every file (for tests).
void cachereset();

}  // namespace pc
