// sampledb: writes a directory of sample contact databases, as the contact
// manager would, for the calendar generator to read.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "options.h"
#include "write.h"

int main(int argc, char** argv) {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  sampledb::Command command;
  command.helpfile = CALGEN_HELPFILE;
  std::string error;
  switch (sampledb::parsecommand(argc - 1, argv + 1, local->tm_mon + 1, local->tm_year + 1900, command, error)) {
    case sampledb::Parsed::usage:
      std::fputs(sampledb::usagetext, stdout);
      return 0;
    case sampledb::Parsed::error:
      std::fprintf(stderr, "sampledb: %s\n%s", error.c_str(), sampledb::usagetext);
      return 2;
    case sampledb::Parsed::run:
      break;
  }
  // The record files are named relative to the directory they live in.
  command.helpfile = std::filesystem::absolute(command.helpfile).string();
  std::error_code ec;
  std::filesystem::create_directories(command.directory, ec);
  if (ec || chdir(command.directory.c_str()) != 0) {
    std::fprintf(stderr, "sampledb: cannot use the directory %s\n", command.directory.c_str());
    return 1;
  }
  const sampledb::SampleSet set = sampledb::generate(command.options);
  if (!sampledb::writeset(set, command.helpfile, error)) {
    std::fprintf(stderr, "sampledb: %s\n", error.c_str());
    return 1;
  }
  std::printf("%zu databases, %zu reminders for %02d/%d written to %s\n", set.databases.size(),
              set.reminders.size(), command.options.month, command.options.year, command.directory.c_str());
  return 0;
}
