// The report channel: one line-oriented output stream per report, turned
// into pages. Characters collect in rptbuf until a line end; finished lines
// go to the screen (a screen page at a time, with a prompt between pages)
// or to the device (printer or capture file) with margin, terminator and a
// form feed at the end of every page. A page starts lazily with its first
// non-empty line, which runs the page-header routine.
//
// Invariants:
//   - rptlen <= rptwidth <= 256, and rptbuf[rptlen] is free for the end mark;
//   - rptline counts the lines written on the current page, header included;
//   - rptpending is set from the end of a page until the next page's first
//     non-empty line; no line is written while it is set outside the header.
#pragma once

#include <cstdint>
#include <functional>

// Writes the page header through this channel; its lines count in rptline.
// It may carry what the header shows (the report's answers).
using RptHeader = std::function<void()>;

extern char rptbuf[257];          // the line being built
extern std::int16_t rptlen;       // characters in rptbuf
extern std::int16_t rptwidth;     // line width limit
extern std::int16_t rptline;      // lines written on the current page
extern std::int16_t rptbody;      // lines per page before a break; 0: no breaks
extern std::int16_t rptpagelen;   // physical page length, for the form feed
extern std::int16_t rptpageno;    // page number, 1 for the first page
extern std::uint8_t rptpending;   // the next non-empty line starts a page
extern std::uint8_t rptinheader;  // the page-header routine is running
extern std::uint8_t rptshown;     // the screen shows at least one report line
extern std::uint8_t rptnonstop;   // screen pages follow without prompts
extern std::uint8_t rptlastnl;    // the last CR or LF seen, 0 otherwise
extern RptHeader rptheader;       // page-header routine, or null
extern std::uint8_t rptscreen;    // the destination is the screen
extern std::uint8_t rptattr;      // attribute of report lines on the screen
extern std::uint8_t rptenabled;   // the device accepts output

// Prepares a report. On the screen the page is the screen body (rows - 4)
// and width is capped at 80; on a device at 256. A device body or page
// length below 1 means one endless page: no breaks but those asked for.
void rptbegin(RptHeader header, int width, int pagelen, int body);
// One character of the stream: CR, LF, CR LF and LF CR end a line, a form
// feed ends the page, anything else is added (wrapping a full line first).
void rptputc(char ch);
void rptputs(const char* text);
// printf rules; output past 255 characters is cut.
void rptprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void rptendline();
// Starts a new device page first if fewer than n lines are left on this one.
void rptkeep(int n);
// Ends the current page.
void rptpage();
// Ends the report: page end, printer reset string, capture file closed.
void rptfinish();

// The channel back to its initial state (tests).
void rptchannelreset();
