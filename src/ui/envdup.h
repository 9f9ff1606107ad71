// Environment switches (HELPSHOW, BIOS, ...), looked up by their capitalised name.
#pragma once

// Turns name into capitals in place and returns a heap copy of the
// variable's value, to be released with std::free; null when it is not set,
// or when the copy cannot be made (errno is then 8).
char* envdup(char* name);
