// The page cache of the DOS file services: pages of files kept in memory,
// shared by every handle on the same file, pages not used lately going
// first when the memory bound is reached.
//
// Invariants:
//   - A cached page holds the file's bytes as they were when it was filled
//     plus every write made through the cache since; bytes past the file's
//     end at fill time are zero, which is what a later extension by a write
//     elsewhere leaves there.
//   - Writes through a handle that defers them (dosdefer) change only the
//     cached page and mark the bytes dirty; they reach the disk, in file
//     order, when the file is committed (dosflush), when the handle that
//     made them closes, when their page is evicted, or at exit. Every other
//     write goes to the disk at once. A deferred write that fails is
//     reported by the next commit or close of the file.
//   - Pages outlive the file's last close and are used again by a later
//     open only while the file is unchanged: the same size, modification
//     and change times as when its pages last matched the disk, and those
//     times older than the file system's clock tick, so that a change by
//     another program within the same tick cannot go unseen.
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

// A handle on the file `fd` has been opened: keep its pages when the file
// is unchanged since they were read, else forget them; take its size.
void pagecacheopen(FileId id, int fd);
// The handle `fd` on the file is about to be closed: its deferred writes go
// out. 0, or -1 with errno when a deferred write failed.
int pagecacheclose(FileId id, int fd);
// Up to `count` bytes from `pos` (fewer at the end of the file), or -1 with
// errno when nothing could be read.
long pagecacheread(FileId id, int fd, long pos, void* buffer, std::size_t count);
// Writes at `pos`, through to the disk unless `deferred`; bytes written, or
// -1 with errno.
long pagecachewrite(FileId id, int fd, long pos, const void* buffer, std::size_t count, bool deferred);
// Writes the file's deferred writes to the disk: 0, or -1 with errno when
// one of them (or one made earlier, on eviction) failed.
int pagecachecommit(FileId id);
// The file's length, asked of the disk in case another program changed it.
long pagecachesize(FileId id, int fd);
// A hint that `count` bytes at `pos` are wanted soon: brings them towards
// the processor where they lie in one cached page.
void pagecacheprefetch(FileId id, long pos, std::size_t count);

// The memory bound over all files (unless set, a quarter of the machine's
// memory and at least 128 MiB), in bytes; deferred writes go out and every
// page is dropped.
void pagecachelimit(std::size_t bytes);
// Counters for measuring the cache.
struct PageCacheStats {
  long hits = 0;
  long misses = 0;
  std::size_t pages = 0;  // pages held now
};
PageCacheStats pagecachestats();
// Frees every page and forgets every file, deferred writes included, as a
// crash would (for tests).
void pagecachereset();

}  // namespace pc
