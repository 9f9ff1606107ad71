// Writes a sample set into the current directory the way the contact manager
// keeps its files: NAME.hdr, the record file NAME.dt (index NAME.nx0) per
// database, the shared reminder file C.rem (index C.re0) and the help file.
#pragma once

#include <string>

#include "generate.h"

namespace sampledb {

// 1 written; 0 with `error` set when a file exists already or cannot be
// written.
int writeset(const SampleSet& set, const std::string& helpfile, std::string& error);

}  // namespace sampledb
