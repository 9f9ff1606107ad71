/*
 * Seeks once, then reads until the run is filled or the file gives out.
 */
#include "app/recordruns.h"

#include "pc/dosfile.h"

std::uint32_t readrecordrun(int fd, long header, std::size_t size, std::uint32_t first, std::uint32_t count,
                            std::uint8_t* into) {
  const long offset = header + static_cast<long>(first - 1) * static_cast<long>(size);
  if (pc::dosseek(fd, offset, pc::Whence::set) != offset) return 0;
  const std::size_t want = static_cast<std::size_t>(count) * size;
  std::size_t got = 0;
  // A read may bring fewer bytes than asked, so the rest is asked for again.
  while (got < want) {
    const long n = pc::dosread(fd, into + got, want - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // A record cut short is not counted: 250 bytes of 100-byte records give 2.
  return static_cast<std::uint32_t>(got / size);
}
