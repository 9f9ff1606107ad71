// One report, one print job. When the printer port is the spooler, the
// report's pages are made into one PDF document with the report's title,
// a sheet at a time into a file of its own, and handed over when the
// destination closes. Other piped ports get the stream as it comes and
// their job ends with the report too. A spooler's complaint is the user's:
// it is shown, and the report counts as not printed.
#pragma once

#include <string>

// The title of the next print job ("CALENDAR GENERATOR - DECEMBER 2026").
void prnjobtitle(const char* title);
// The printer destination opens: a job begins.
void prnjobbegin();
// Whether the text of prnsend is not for the port itself: the spooler's
// job is made of the report's pages (handed over by the report channel),
// and a text with no job open (a reset string with no report before it)
// is dropped. true when it is kept from the port.
bool prnjobtake();
// The port's command quit complaining while it was fed: its message is
// shown, the report stopped and counted as not printed; true then. Asked
// before the printer fault box, which would make up a paper fault.
bool prnjobrefused();
// A document made elsewhere (the wall calendar, as PDF) to be the open
// job's when the port is the spooler: sent instead of the report's pages
// when the destination closes.
void prnjobdocument(std::string pdf);
// The destination closes: the job ends (spooled, its outcome shown).
void prnjobend();
// What the port's command said when it refused the last job; empty when
// it did not.
const std::string& prnjobcomplaint();
// At the end of the program: waits, with a word to the user, for print
// commands still running, until they end or ESC is pressed.
void prnjobswait();
