// The screen regions every screen shares (R rows): the body on rows 1 to
// R-3, the prompt line R-2 (with R-3 the prompt area), the message line R-1
// and the function-key legend with the clock on row R.
#pragma once

#include <cstdint>

// Rows 1 to R-1 blanked; the position is unchanged.
void ttyclear(std::uint8_t attr);
// ttyhome, then ttyclreob.
void ttyclrbody(std::uint8_t attr);
// ttyclreol, then every row below the position down to R-3; position unchanged.
void ttyclreob(std::uint8_t attr);
// Rows blanked; position unchanged.
void ttyclrprompt(std::uint8_t attr);
void ttyprompt(std::uint8_t attr, const char* text);
void ttymessage(std::uint8_t attr, const char* text);
// Bell, then the message line cleared in attribute entry 3 with the position
// at its start, ready for the error text.
void errline();
