// What the report layer takes from the database header: the printer port
// and its two control strings, the left margin, the line terminator and the
// tall-screen switch. Set once at start-up by the header loader.
#pragma once

#include <cstdint>

extern std::uint8_t prnportno;   // BIOS printer port number, 0 = LPT1
extern char prnsetup[31];        // sent to the printer before a report; may be empty
extern char prnresetstr[31];     // sent to the printer after a report; may be empty
extern std::int16_t rptmargin;   // blanks before every device line
extern char rptlineend[5];       // terminator after every device line, at most 4 characters
extern std::uint8_t tallreports; // nonzero: screen reports use 43 (or 50) rows

// Back to the built-in settings: LPT1, no strings, no margin, "\n", 25 rows.
void rptsettingsreset();
