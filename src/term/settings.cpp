/*
 * Holds the one shared settings object; a reset assigns a default-constructed one.
 */
#include "term/settings.h"

TtySettings ttysettings;

void ttysettingsreset() { ttysettings = TtySettings{}; }
