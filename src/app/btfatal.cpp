/*
 * Polls btFatal and, unless its text is null, prints it and exits.
 */
#include "app/btfatal.h"

#include <cstdio>
#include <cstdlib>

#include "btree/errors.h"

void endonbtfatal() {
  const BtFatal fatal = btFatal();
  if (!fatal.text) return;
  std::fputs(fatal.text, stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
  std::exit(fatal.exitcode);
}
