// Device output of the report channel: margins, terminators, form feeds,
// and the write to the open capture file or the printer.
#pragma once

// Writes text to the open device; nothing while the channel is disabled or
// the text is empty. A short write to the capture file reports "printer
// error - %s" and disables the channel.
void rptdevwrite(const char* text);

// The first device failure of the report ("printer error - ..."), or an
// empty text; it stays until the next report begins, so that the report's
// end can still say it.
const char* rptfaulttext();

namespace report::detail {

// rptmargin blanks, then the text; with `terminate`, rptlineend after it.
void devline(const char* text, bool terminate);
// The single character 12, no margin and no terminator.
void devformfeed();
// Writes out the capture file's buffer, reporting a short write.
void devflush();
// Keeps the text as the report's device failure unless one is kept.
void devfault(const char* text);
// A new report: no failure yet.
void devfaultclear();

}  // namespace report::detail
