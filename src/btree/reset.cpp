/*
 * Resets each layer in turn; lioReset frees the slots without closing their handles.
 */
#include "btree/btree.h"
#include "btree/journal.h"
#include "btree/nodecache.h"
#include "btree/nodeimage.h"
#include "btree/records.h"

void btReset() {
  btFsysReset();
  lioReset();
  cacheReset();
  journalReset();
  nodReset();
  btErrorsReset();
  btIndexReset();
}
