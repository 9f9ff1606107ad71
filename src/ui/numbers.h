// Numbers shown and typed through number pictures (see numpicture.h for the
// picture's parts). Separators and the currency come from the country settings.
#pragma once

#include <cstdint>

// Error codes numparse leaves in errno.
enum NumError : int {
  numbadchars = -42,    // no digit, or characters that are not part of a number
  numnopoint = -43,     // a "." typed where the picture has no decimal places
  numtoolong = -44,     // more than 9 digits with the picture's decimal places
  numtoomanydec = -45,  // more decimal digits than the picture has
};

// The value formatted by the picture, in a static 32-byte buffer that the
// next call overwrites.
const char* numfmt(const char* picture, std::int32_t value);

// The typed text read by the picture, in units of its last decimal place;
// errno is 0 or a NumError, and the result 0 after an error.
std::int32_t numparse(const char* picture, const char* text);
