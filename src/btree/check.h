// The tree checker: walks every index of an open record file and tests each
// rule of the format, for the record-file tool and the tests.
#pragma once

#include <string>

// Empty when the record file is sound, else a text naming the first broken
// rule (for instance "index 1: node 5: 15 keys, more than 14").
std::string btVerify(int handle);
