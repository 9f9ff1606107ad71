#include "btree/btree.h"
#include "btree/nodecache.h"
#include "btree/nodeimage.h"
#include "btree/records.h"

void btReset() {
  btFsysReset();
  lioReset();
  cacheReset();
  nodReset();
  btErrorsReset();
  btIndexReset();
}
