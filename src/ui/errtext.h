// The message for the current error code (errno, which also carries the
// program's own negative codes).
#pragma once

// "OK", "invalid date", "out of disk space" or "error N", in a static
// buffer that the next call overwrites.
const char* errtext();
