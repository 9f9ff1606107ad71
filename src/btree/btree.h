// The record manager's interface: keyed record files of fixed-length
// records with one to ten B-tree indices.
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
