// Device output of the report channel: margins, terminators, form feeds,
// and the write to the open capture file or the printer.
#pragma once

#include "export/pagesink.h"

// Writes text to the open device; nothing while the channel is disabled or
// the text is empty. A short write to the capture file reports "printer
// error - %s" and disables the channel.
void rptdevwrite(const char* text);

// From now on the device's lines and page ends go to `sink` too, as they
// are written (null: to none). Only the report's lines reach it: margins
// as a count, no terminator, no form feed, no set-up or reset string.
void rptpagesink(exports::PageSink* sink);

// The first device failure of the report ("printer error - ..."), or an
// empty text; it stays until the next report begins, so that the report's
// end can still say it.
const char* rptfaulttext();

namespace report::detail {

// rptmargin blanks, then the text; with `terminate`, rptlineend after it.
void devline(const char* text, bool terminate);
// The single character 12, no margin and no terminator.
void devformfeed();
// The report ended a device page (with or without a form feed).
void devpageend();
// Writes out the capture file's buffer, reporting a short write.
void devflush();
// Keeps the text as the report's device failure unless one is kept.
void devfault(const char* text);
// A new report: no failure yet.
void devfaultclear();

}  // namespace report::detail
