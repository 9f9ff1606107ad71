// The fixed numbers of the record-file format and the byte order helpers.
//
// Everything on disk is little-endian (base/lebytes.h) except the node and
// record numbers inside index nodes, which are 24-bit big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/lebytes.h"

// A record number: 1-based, 0 = none, -1 = failure where a result.
using RecNo = std::int32_t;

// One index descriptor of the header record (and of btCreate's list).
struct IndexDesc {
  std::int16_t keyoff;   // byte position of the key field in a record
  std::int16_t keylen;   // 1 to 20
  std::int16_t keytype;  // low four bits the comparison, bit 7 duplicates
};

namespace bt {

inline constexpr int headersize = 198;     // common file header
inline constexpr int maxkeys = 14;         // keys per node
inline constexpr int minkeys = 7;          // keys per non-root node
inline constexpr int shortkeys = minkeys - 1;  // a non-root node one key short: it borrows or merges
// A merge: the short node, the parent's key between the two and the sibling
// at its minimum make one full node.
static_assert(shortkeys + 1 + minkeys == maxkeys);
inline constexpr int maxdepth = 10;        // levels of a tree (cursor path)
inline constexpr int maxkeylen = 20;       // stored key, suffix included
inline constexpr int maxindices = 10;
inline constexpr int maxfiles = 4;         // open record files
inline constexpr int maxslots = 30;        // open files of the record layer
inline constexpr int maxnode = 14 * 20 + 89;  // largest node record
inline constexpr RecNo maxrecno = 0xFFFFFF;   // 3 bytes in a node
inline constexpr int datatype = 6;         // filetype of a data file
inline constexpr int dupflag = 0x80;       // descriptor type: duplicates
inline constexpr int suffixlen = 3;        // duplicate sequence suffix
inline constexpr int minrecsize = 9;       // room for a deleted record
inline constexpr int maxpath = 64;
// The first bytes of a deleted record: ESC "del" ESC.
inline constexpr std::uint8_t delmark[5] = {0x1B, 0x64, 0x65, 0x6C, 0x1B};
// Whether a record (of at least minrecsize bytes) is marked deleted.
inline bool deleted(const std::uint8_t* rec) { return std::memcmp(rec, delmark, sizeof delmark) == 0; }

// Size of a node record for a stored key length.
inline constexpr int noderecsize(int itemlen) { return 14 * itemlen + 89; }
// Offset of entry i inside a node record.
inline constexpr int entryoffset(int itemlen, int i) { return 4 + i * (itemlen + 6); }

namespace detail {

inline RecNo get24be(const std::uint8_t* p) { return p[0] << 16 | p[1] << 8 | p[2]; }
inline void put24be(std::uint8_t* p, RecNo v) {
  p[0] = static_cast<std::uint8_t>((v >> 16) & 0xFF);
  p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  p[2] = static_cast<std::uint8_t>(v & 0xFF);
}

}  // namespace detail
}  // namespace bt
