// Positioning a record file on a record by its current index and handing
// the record to the caller.
//
// After a successful find, read or step the record handed out is the
// current record and the current index's cursor stands on its key.
#pragma once

#include "btree/format.h"

// 1 the first record whose key is not below the buffer's (else the last);
// 0 index empty; -1 failure.
int btFind(int handle, void* record);
// btFind when the current index is unique and its cursor stands just
// before where the buffer's key would be (lioDeleteCursor): one step
// instead of a search, the same result.
int btFindStepping(int handle, void* record);
// btFind when the current index is unique and its cursor stands on the
// first key not below the buffer's already, as that step would leave it.
int btFindPlaced(int handle, void* record);
// 1 the record with exactly the buffer's key (the first duplicate); 0 none
// (the previous current record is kept); -1 failure.
int btRead(int handle, void* record);
int btStart(int handle, void* record);
int btEnd(int handle, void* record);
// 1 the next (previous) record, the same again at the end (start); btStatus tells.
int btNext(int handle, void* record);
int btPrev(int handle, void* record);
// Current record number (0 none, -1 bad handle); copied into record when given.
RecNo btCurrent(int handle, void* record);
// Makes record n current and puts the current index's cursor on its key.
int btGoto(int handle, RecNo n);
// n when index i holds key for record n (with n = 0, whatever lioFind gives).
RecNo btLocate(int handle, int i, const void* key, RecNo n);
// Reads record n into record and makes it current: 1; 0 for n <= 0; -1 unreadable.
int btFetch(int entry, RecNo n, void* record);
