/*
 * Translates the common file header between its bytes on disk and the decoded struct. Both
 * directions go field by field through one table of offsets, so the layout in memory, with its
 * wider ints and padding, never reaches the file. Decoding checks nothing: the values are passed
 * on as they were read.
 */
#include "btree/fileheader.h"

#include <cstring>

using namespace bt::detail;

namespace {

// Field offsets of the header on disk.
enum : int {
  // Each offset is the one before plus that field's size on disk, without padding: the path's ten
  // 4-byte numbers run from 30 to 70, the 21 key bytes to 91. This leaves dupseq at the odd offset
  // 93, so a struct cannot simply be laid over the bytes. The last field ends at 196 + 2 = 198,
  // the header size.
  oItemlen = 0, oFiletype = 2, oVersion = 4, oRecsize = 6, oHandle = 8, oUpdating = 10,
  oNrecs = 12, oNkeys = 16, oFreehead = 20, oRoot = 24, oDepth = 28, oCurpath = 30,
  oCurkey = 70, oDups = 91, oDupseq = 93, oFilename = 97, oReserved = 162,
  oOpencount = 194, oReserved2 = 196
};

}  // namespace

BtFileHeader btHeaderDecode(const HeaderBytes& bytes) {
  const std::uint8_t* b = bytes.data();
  BtFileHeader h;
  h.itemlen = le::gets16(b + oItemlen);
  h.filetype = le::gets16(b + oFiletype);
  h.version = le::gets16(b + oVersion);
  h.recsize = le::gets16(b + oRecsize);
  h.handle = le::gets16(b + oHandle);
  h.updating = le::gets16(b + oUpdating);
  h.nrecs = le::get32(b + oNrecs);
  h.nkeys = le::get32(b + oNkeys);
  h.freehead = le::get32(b + oFreehead);
  h.root = le::get32(b + oRoot);
  h.depth = le::gets16(b + oDepth);
  for (int i = 0; i < 10; ++i) h.curpath[i] = le::get32(b + oCurpath + 4 * i);
  std::memcpy(h.curkey.data(), b + oCurkey, h.curkey.size());
  h.dups = le::gets16(b + oDups);
  h.dupseq = le::get32(b + oDupseq);
  std::memcpy(h.filename.data(), b + oFilename, h.filename.size());
  std::memcpy(h.reserved.data(), b + oReserved, h.reserved.size());
  h.opencount = le::gets16(b + oOpencount);
  std::memcpy(h.reserved2.data(), b + oReserved2, h.reserved2.size());
  return h;
}

HeaderBytes btHeaderEncode(const BtFileHeader& h) {
  HeaderBytes bytes{};
  std::uint8_t* b = bytes.data();
  le::put16(b + oItemlen, h.itemlen);
  le::put16(b + oFiletype, h.filetype);
  le::put16(b + oVersion, h.version);
  le::put16(b + oRecsize, h.recsize);
  le::put16(b + oHandle, h.handle);
  le::put16(b + oUpdating, h.updating);
  le::put32(b + oNrecs, h.nrecs);
  le::put32(b + oNkeys, h.nkeys);
  le::put32(b + oFreehead, h.freehead);
  le::put32(b + oRoot, h.root);
  le::put16(b + oDepth, h.depth);
  // All ten entries are written, also those beyond depth, so stale ones survive a round trip.
  for (int i = 0; i < 10; ++i) le::put32(b + oCurpath + 4 * i, h.curpath[i]);
  std::memcpy(b + oCurkey, h.curkey.data(), h.curkey.size());
  le::put16(b + oDups, h.dups);
  le::put32(b + oDupseq, h.dupseq);
  std::memcpy(b + oFilename, h.filename.data(), h.filename.size());
  std::memcpy(b + oReserved, h.reserved.data(), h.reserved.size());
  le::put16(b + oOpencount, h.opencount);
  std::memcpy(b + oReserved2, h.reserved2.data(), h.reserved2.size());
  return bytes;
}
