// The record manager's interface: keyed record files of fixed-length
// records with one to ten B-tree indices.
//
// A record file NAME is the data file NAME + dataExt and the index files
// NAME + indexExt + 0, 1, ... Operations take the handle btOpen gives
// (1 to 4), return 1 done, 0 not done, -1 failure, and leave
// "operation: detail" in btErrText(). btVerify(handle) checks every rule of
// the format and names the first one broken. Below the API, records.h
// (lio*: single files, record numbers, headers), nodecache.h and
// nodeimage.h (nodes) serve tools that look inside a file.
#pragma once

#include "btree/check.h"
#include "btree/errors.h"
#include "btree/format.h"
#include "btree/fsys.h"
#include "btree/indexmgmt.h"
#include "btree/open.h"
#include "btree/position.h"
#include "btree/update.h"

// Every module of the manager back to its state at program start (files
// are not closed). For tests.
void btReset();
