// The sample writer's command line.
#pragma once

#include <string>

#include "generate.h"

namespace sampledb {

struct Command {
  Options options;
  std::string directory;
  std::string helpfile;  // the help file copied beside the databases
};

enum class Parsed { run, usage, version, error };

extern const char* const usagetext;

// Reads the arguments after the program name. The month defaults to
// `month`/`year` (the current month, from the caller). On error, `error`
// says what was wrong.
Parsed parsecommand(int argc, const char* const* argv, int month, int year, Command& command,
                    std::string& error);

}  // namespace sampledb
