/*
 * Translates the file header between its 198 disk bytes and the decoded struct, one field at a
 * time. Decoding and encoding share one table of offsets, so a field changed in one must be
 * changed in the other. Numbers go through the little-endian helpers and byte areas are copied as
 * they are, which makes the result independent of struct padding and host byte order.
 */
#include "btree/fileheader.h"

#include <cstring>

using namespace bt::detail;

namespace {

// Field offsets of the header on disk.
enum : int {
  // The fields are packed without gaps: curpath takes 10 * 4 bytes from 30, so curkey starts at
  // 70, and its 21 bytes put dups at the odd offset 91. The byte-wise helpers need no alignment.
  oItemlen = 0, oFiletype = 2, oVersion = 4, oRecsize = 6, oHandle = 8, oUpdating = 10,
  oNrecs = 12, oNkeys = 16, oFreehead = 20, oRoot = 24, oDepth = 28, oCurpath = 30,
  oCurkey = 70, oDups = 91, oDupseq = 93, oFilename = 97, oReserved = 162,
  oOpencount = 194, oReserved2 = 196
};

}  // namespace

BtFileHeader btHeaderDecode(const HeaderBytes& bytes) {
  const std::uint8_t* b = bytes.data();
  BtFileHeader h;
  h.itemlen = gets16(b + oItemlen);
  h.filetype = gets16(b + oFiletype);
  h.version = gets16(b + oVersion);
  h.recsize = gets16(b + oRecsize);
  // Sign-extended: a stored 0xFFFF comes back as -1, not 65535.
  h.handle = gets16(b + oHandle);
  h.updating = gets16(b + oUpdating);
  h.nrecs = get32(b + oNrecs);
  h.nkeys = get32(b + oNkeys);
  h.freehead = get32(b + oFreehead);
  h.root = get32(b + oRoot);
  h.depth = gets16(b + oDepth);
  for (int i = 0; i < 10; ++i) h.curpath[i] = get32(b + oCurpath + 4 * i);
  std::memcpy(h.curkey.data(), b + oCurkey, h.curkey.size());
  h.dups = gets16(b + oDups);
  h.dupseq = get32(b + oDupseq);
  std::memcpy(h.filename.data(), b + oFilename, h.filename.size());
  std::memcpy(h.reserved.data(), b + oReserved, h.reserved.size());
  h.opencount = gets16(b + oOpencount);
  std::memcpy(h.reserved2.data(), b + oReserved2, h.reserved2.size());
  return h;
}

HeaderBytes btHeaderEncode(const BtFileHeader& h) {
  HeaderBytes bytes{};
  std::uint8_t* b = bytes.data();
  put16(b + oItemlen, h.itemlen);
  put16(b + oFiletype, h.filetype);
  put16(b + oVersion, h.version);
  put16(b + oRecsize, h.recsize);
  // Only the low 16 bits are stored, so a larger handle does not survive a round trip.
  put16(b + oHandle, h.handle);
  put16(b + oUpdating, h.updating);
  put32(b + oNrecs, h.nrecs);
  put32(b + oNkeys, h.nkeys);
  put32(b + oFreehead, h.freehead);
  put32(b + oRoot, h.root);
  put16(b + oDepth, h.depth);
  for (int i = 0; i < 10; ++i) put32(b + oCurpath + 4 * i, h.curpath[i]);
  std::memcpy(b + oCurkey, h.curkey.data(), h.curkey.size());
  put16(b + oDups, h.dups);
  put32(b + oDupseq, h.dupseq);
  std::memcpy(b + oFilename, h.filename.data(), h.filename.size());
  std::memcpy(b + oReserved, h.reserved.data(), h.reserved.size());
  put16(b + oOpencount, h.opencount);
  std::memcpy(b + oReserved2, h.reserved2.data(), h.reserved2.size());
  return bytes;
}
