/*
 * Starts the input layer afresh by having each module clear its own state.
 */
#include "ui/reset.h"

#include "ui/help.h"
#include "ui/numentry.h"
#include "ui/prompts.h"
#include "ui/screentitle.h"

void uireset() {
  helpreset();
  numentryreset();
  promptsreset();
  screentitlereset();
}
