// Index management: adding an index built from the existing records,
// dropping one, choosing the current index, counting and cross-checking
// the records, writing the header record.
#pragma once

#include <cstdint>

#include "btree/format.h"

// Called before each record taken into a new index, with the count so far.
using BtProgress = void (*)(std::int32_t done);

// The terminal services the index build polls for the operator's ESC.
// Unset members mean "never interrupted". The terminal installs:
//   keywaiting: whether a key is waiting;
//   getkey:     reads it (key code; ESC is 27);
//   msgbox:     shows the text in a message box (attribute entry attr, at
//               row/column, flag) and gives true when the operator left it
//               with ESC (the escape flag set on its return).
struct BtInterruptHooks {
  bool (*keywaiting)() = nullptr;
  int (*getkey)() = nullptr;
  bool (*msgbox)(int attr, int row, int col, int flag, const char* text) = nullptr;
};

void btSetInterruptHooks(const BtInterruptHooks& hooks);

// 1 built and added as the last index; 0 refused or abandoned; -1 bad handle
// or the new index file could not be opened.
int btAddInx(int handle, std::int16_t keyoff, std::int16_t keylen, std::int16_t keytype,
             BtProgress progress);
// 1 dropped (the files above it renumbered); 0 out of range or the only index; -1 bad handle.
int btDelInx(int handle, int i);
// 1 (or the result of repositioning on the current record); -1 bad handle or index.
int btSelect(int handle, int i);
// Records (keys per index); -1 bad handle or the files disagree.
std::int32_t btSize(int handle);
// Writes the header record (count and descriptors) of the data file in slot.
int btPutHeader(int slot, int count, const IndexDesc* descs);

void btIndexReset();
