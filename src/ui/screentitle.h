// The title line of every full screen: the screen's title at the left, the
// program's title centred and today's weekday and date at the right.
#pragma once

#include <cstdint>

// Clears the body and the prompt rows in attr and draws the title line.
void screentitle(std::uint8_t attr, const char* title);
// The program title centred on every title line (set once at start-up).
void screentitleset(const char* programtitle);

// No program title (tests).
void screentitlereset();
