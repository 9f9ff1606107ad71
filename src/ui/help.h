// The on-line help: F1 shows the topic named by helptopic, read from the
// help file, in a framed window that scrolls with the arrows, PgUp, PgDn,
// Home and End; any other key closes it and the screen comes back as it was.
#pragma once

#include <cstdint>

#include "ui/helptopics.h"

// Remembers the help file's name (looked for in the current directory) and
// makes helpshow the viewer that the terminal's F1 key runs.
void helpfile(const char* name);
// Installs the topic table helpshow looks topics up in (count entries).
void helpinstall(const HelpTopic* table, int count);
// Shows help for helptopic: 1 when it was shown; 0 with a bell and "Help
// not available" on the message line when there is no topic, no table, no
// file, no such topic or nothing to read. With HELPSHOW set the message
// line first names the topic asked for. F1 inside the window does nothing.
std::int16_t helpshow();

// No file, no table, window closed (tests).
void helpreset();
