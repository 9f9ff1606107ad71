// The record manager's index build can be interrupted from the keyboard;
// the keyboard and the message box live in the terminal, above it.
#pragma once

// Gives the record manager the terminal's key test, key read and message box.
void indexbuildhooks();
