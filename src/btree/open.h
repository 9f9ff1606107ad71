// Record files as a whole: creating one, opening it into the table of open
// record files, flushing and closing it.
#pragma once

#include <cstdint>

#include "btree/format.h"

// descs ends with a descriptor whose keyoff is negative. dups 1 makes every
// index allow duplicates. 1 created; 0 data file exists or cannot be made;
// -1 any other failure.
int btCreate(const char* name, std::int16_t reclen, const IndexDesc* descs, std::int16_t dups);
// Handle 1 to 4; 0 table full or no data file; -1 any other failure.
int btOpen(const char* name);
// The same for reading only: the files are opened without write access (so
// files that refuse it can be read), nothing is ever written to them, and
// every operation that would change the record file fails with the detail
// "opened for reading only". The files are NAME + dataext and NAME +
// indexext + 0, 1, ... (trailing blanks dropped); dataExt and indexExt are
// neither read nor changed.
int btOpenRead(const char* name, const char* dataext, const char* indexext);
int btClose(int handle);
int btSync(int handle);
