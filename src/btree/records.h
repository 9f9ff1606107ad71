// The record layer: single data and index files, their headers held in
// memory, records read and written by number, and each file's free list.
//
// A slot (0 to 29) is one open file. Record n of a file lies at
// 198 + (n - 1) * recsize. Every operation checks its slot and record
// number, so a bad number from a damaged file gives a failure, never an
// access outside the file or a buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "btree/fileheader.h"
#include "btree/format.h"

// 0 created; -1 failed (exists, bad length, I/O).
int lioCreate(const std::string& path, int length, int type, int dups);
// Slot number, or -1 (no free slot, no file, bad header, `updating` set with
// check). A read-only slot opens the file for reading only; every write
// through it fails.
int lioOpen(const std::string& path, bool check, bool readonly = false);
// A file not changed since it was opened or last flushed is not touched.
int lioFlush(int slot);
int lioClose(int slot);
int lioCloseAll();
// recsize when the whole record moved; 0 otherwise.
int lioRead(int slot, RecNo n, void* buffer);
int lioWrite(int slot, RecNo n, const void* buffer);
// The record number taken, or -1.
RecNo lioAlloc(int slot);
// The number the next lioAlloc will try to take, taking nothing; -1 when
// there is none to take.
RecNo lioNextRecord(int slot);
int lioFree(int slot, RecNo n);
int lioRecSize(int slot);
int lioKeyLen(int slot);
std::int32_t lioCount(int slot);

namespace bt::detail {
// The header images of the open slots (nullptr: free), for the lookups
// below, which every record and node operation makes.
extern std::array<BtFileHeader*, bt::maxslots> openheaders;
// A harmless blank header, cleared at each call.
BtFileHeader& blankheader();
}  // namespace bt::detail

// Whether slot names an open file.
inline bool lioValid(int slot) {
  return slot >= 0 && slot < bt::maxslots && bt::detail::openheaders[static_cast<std::size_t>(slot)];
}
bool lioReadOnly(int slot);
// The header image of an open slot (of a harmless blank one for a bad slot).
inline BtFileHeader& lioHeader(int slot) {
  return lioValid(slot) ? *bt::detail::openheaders[static_cast<std::size_t>(slot)] : bt::detail::blankheader();
}
// Whether the file is an index file that allows duplicate keys.
bool lioDups(int slot);
// Frees a slot whose close failed: drops its cached nodes and its handle.
void lioDiscard(int slot);
// Closes a slot; when that fails, discards it. Whether the close succeeded.
bool lioCloseAnyway(int slot);
// Records known to exist in the file (its length at open, and writes since).
std::uint32_t lioDiskRecords(int slot);
// The record-taken flag that lioInsert watches.
bool lioTaken();
void lioClearTaken();
// Whether the index's cursor key is a key of the tree (set by the stepping
// and searching operations); a cursor read from disk is not trusted.
bool lioCursorOnKey(int slot);
// The record whose key the cursor stands on, as far as it is known (0: not known).
RecNo lioCursorRecord(int slot);
void lioSetCursorOnKey(int slot, bool on, RecNo rec = 0);
// Hints a step leaves: where the cursor's key stood in its node (-1: not
// known; a hint to be checked, never trusted) and how far a walk forward
// has asked for the records ahead of it (none: zeros). Setting the cursor
// on a key without them (lioSetCursorOnKey) clears them.
struct StepAhead {
  int reach = 0;     // the records up to this many steps beyond the cursor were asked for
  RecNo leaf = 0;    // the leaf the cursor stands in (0: not in a leaf)
  // What comes after that leaf: the parent's next key's record and the node
  // right of that key (0: not known).
  RecNo beyondrec = 0;
  RecNo beyondnode = 0;
};
int lioCursorPos(int slot);
const StepAhead& lioCursorAhead(int slot);
// The cursor on the key of record rec, with the hints for the next step.
void lioSetCursorAt(int slot, RecNo rec, int pos, const StepAhead& ahead = {});
// A hint to the DOS layer that record n of a file is wanted soon.
void lioPrefetch(int slot, RecNo n);
// Whether the file is larger than a processor's caches hold: only then do
// its reads wait for memory, so that a hint ahead of them pays for itself.
bool lioBeyondCaches(int slot);
// Slot table all free (handles are not closed).
void lioReset();
