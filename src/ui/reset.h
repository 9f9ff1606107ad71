// The whole input layer back to its start-up state, for tests: help file,
// topic table and window guard, the answers of the prompts, the program title.
#pragma once

void uireset();
