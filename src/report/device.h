// Device output of the report channel: margins, terminators, form feeds,
// and the write to the open capture file or the printer.
#pragma once

// Writes text to the open device; nothing while the channel is disabled or
// the text is empty. A short write to the capture file reports "printer
// error - %s" and disables the channel.
void rptdevwrite(const char* text);

namespace report::detail {

// rptmargin blanks, then the text; with `terminate`, rptlineend after it.
void devline(const char* text, bool terminate);
// The single character 12, no margin and no terminator.
void devformfeed();

}  // namespace report::detail
