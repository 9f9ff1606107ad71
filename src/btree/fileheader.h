// The 198-byte header that begins every data and index file, in memory.
//
// The header is kept decoded while its file is open and encoded whole when
// it is written back; bytes the manager does not interpret (the reserved
// areas, the tail of the file name) are carried through unchanged.
#pragma once

#include <array>
#include <cstdint>

#include "btree/format.h"

struct BtFileHeader {
  int itemlen = 0;    // data: record length; index: stored key length
  int filetype = 0;   // 6 data file; index: the key type
  int version = 0;
  int recsize = 0;
  int handle = 0;     // low 16 bits of the system handle while open
  int updating = 0;
  std::uint32_t nrecs = 0;
  std::uint32_t nkeys = 0;
  std::uint32_t freehead = 0;
  std::uint32_t root = 0;
  int depth = 0;                          // cursor path entries in use
  std::array<std::uint32_t, 10> curpath{};
  std::array<std::uint8_t, 21> curkey{};
  int dups = 0;
  std::uint32_t dupseq = 0;
  std::array<char, 65> filename{};
  std::array<std::uint8_t, 32> reserved{};
  int opencount = 0;
  std::array<std::uint8_t, 2> reserved2{};
};

using HeaderBytes = std::array<std::uint8_t, bt::headersize>;

BtFileHeader btHeaderDecode(const HeaderBytes& bytes);
HeaderBytes btHeaderEncode(const BtFileHeader& h);
