#include "app/indexbuild.h"

#include "btree/indexmgmt.h"
#include "term/inputstate.h"
#include "term/keys.h"
#include "term/msgbox.h"

namespace {

bool waiting() { return keywaiting() != 0; }

// The build's check is a key wait like any other, so hot keys act in it.
int readkey() { return ttygetkey(); }

bool boxleftwithesc(int attr, int row, int col, int flag, const char* text) {
  msgbox(static_cast<std::uint8_t>(attr), row, col, flag, text);
  return escapeflag != 0;
}

}  // namespace

void indexbuildhooks() {
  BtInterruptHooks hooks;
  hooks.keywaiting = waiting;
  hooks.getkey = readkey;
  hooks.msgbox = boxleftwithesc;
  btSetInterruptHooks(hooks);
}
