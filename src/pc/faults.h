// Fault injection for the DOS file services, so that tests can drive every
// error path of the record manager and the report.
#pragma once

#include <cstddef>

namespace pc {

// `sync` is the request to the kernel to put a committed file on the disk.
enum class FaultOp { read, write, seek, open, rename, sync, count_ };

// Makes the nth call (1-based, counted from now) of the operation fail with
// errno = EIO (ENOSPC for writes); 0 disarms it. The fault fires once.
void faultfailnth(FaultOp op, long n);
// Makes the nth write (1-based, from now) transfer only `bytes` bytes.
void faultshortwrite(long n, std::size_t bytes);
// How many calls of the operation were made since the last faultreset.
long faultcount(FaultOp op);
// Disarms every fault and zeroes the counters.
void faultreset();

// For the file services: counts one call of `op` and tells whether it must
// fail; if so errno is already set.
bool faulthit(FaultOp op);
// For the file services, after faulthit(FaultOp::write): how many of the
// `count` bytes the current write may transfer.
std::size_t faultwritesize(std::size_t count);

}  // namespace pc
