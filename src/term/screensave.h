// The screen save: the display appended as plain text to screen.sav.
#pragma once

#include <cstdint>
#include <string>

#include "term/screen.h"

// Appends what the display shows (rows 1 to R) to screen.sav and reports
// the outcome on the message line.
void screensave();
// The directory for screen.sav, or null for the current directory.
void screensavedir(const char* directory);
// count copies of ch (count clamped to 0..80), in a static buffer that the
// next call overwrites.
const char* repchar(int count, char ch);
// One screen row as it is saved, before the line feed: characters
// translated (line drawing as + - |, control characters as * unless the
// header keeps graphics characters) and trailing blanks dropped.
std::string screensaverow(const Cell* cells, bool graphchars);

// No directory (tests).
void screensavereset();
