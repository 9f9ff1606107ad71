// Gathering on the screen: its progress and error lines on the message
// line (the second-to-last row) in attribute entry 11.
#pragma once

#include <string>

#include "app/gather.h"

// The interactive program's sink: progress as below, each error after
// errline (bell, line cleared). A fatal condition is not shown: the
// program ends with its message.
GatherSink screengather();
// The message line cleared, the line written on it, the screen flushed.
void gatherprogress(const std::string& line);
// The message line cleared as gathering ends.
void gatherlineclear();
