// The record manager's failures that end the program (no memory or page
// stack left for node images): its message and exit code, as the program
// has always ended on them.
#pragma once

// Ends the program when the record manager met such a failure (its text and
// a newline on standard output, then its exit code); returns when it did not.
void endonbtfatal();
