// Gathering and printing on the screen: their progress and error lines on
// the message line (the second-to-last row) in attribute entry 11; in a run
// without the screen, the headless host's progress line instead, never the
// screen.
#pragma once

#include <string>

#include "app/gather.h"

// The interactive program's sink: progress as below, each error after
// errline (bell, line cleared); a damaged reminder file's line waits for a
// key. A fatal condition is not shown: the program ends with its message.
GatherSink screengather();
// The message line cleared, the line written on it, the screen flushed.
void gatherprogress(const std::string& line);
// The sink's progressdue: whether the next progress line is shown.
bool gatherprogressdue();
// "Printing - NAME" for the entry about to be printed, unless a device
// failure's message stands on the line, and the screen flushed.
void printingshow(const char* name);
// The screen flushed after an entry's lines.
void printedshow();
// The message line cleared as gathering ends.
void gatherlineclear();
