// How the record manager reports: the name of the operation in progress,
// the error text ("name: detail") and the status word of the last step.
#pragma once

#include <cstdint>

// Begins an API operation: sets its name and empties the error text.
void btBegin(const char* name);
// Sets the operation name without emptying the error text (btSync, btAddInx, btSize).
void btName(const char* name);
// Writes "name: detail" into the error text and gives back `result`.
int btFail(int result, const char* detail);
// The error text of the last failure since the last btBegin (at most 80 characters).
const char* btErrText();

// A failure that ends the program: nodAlloc found memory or the page stack
// exhausted. The operation that met it failed like any other, possibly with
// its changes half made; the caller writes `text` and a newline on standard
// output and ends with `exitcode`, closing no record file first (a close
// would write the half-made changes as a finished file). Kept until btReset.
struct BtFatal {
  const char* text = nullptr;  // nullptr: none
  int exitcode = 0;
};
BtFatal btFatal();
void btSetFatal(BtFatal fatal);

// Status word of the traversal: -2 at the first record, -1 at the last, -3 moved, 0 before any.
std::int16_t btStatus();
void btSetStatus(std::int16_t status);

void btErrorsReset();
