// sampledb: writes a directory of sample contact databases, as the contact
// manager would, for the calendar generator to read.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

#include "app/datadir.h"
#include "options.h"
#include "write.h"

namespace fs = std::filesystem;

namespace {

// The help file: the installed one, else the source tree's (a build tree).
std::string defaulthelpfile() {
  const std::string installed = installedfile("orrery.hlp");
  return installed.empty() ? CALGEN_HELPFILE : installed;
}

int failed(const std::string& text) {
  std::fprintf(stderr, "sampledb: %s\n", text.c_str());
  return 1;
}

// A scratch directory beside the target, where the set is written first.
bool makescratch(const fs::path& target, fs::path& scratch) {
  std::error_code ec;
  const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::create_directories(parent, ec);
  std::string pattern = (parent / ("." + target.filename().string() + ".XXXXXX")).string();
  if (ec || mkdtemp(pattern.data()) == nullptr) return false;
  scratch = fs::absolute(pattern, ec);
  return !ec;
}

// Moves the written files into the target: the scratch directory takes its
// name when there is none yet, else each file goes in, none replacing one
// that is there.
bool moveinto(const fs::path& scratch, const fs::path& target, std::string& error) {
  std::error_code ec;
  if (!fs::exists(target, ec)) {
    fs::rename(scratch, target, ec);
    if (ec) error = "cannot make " + target.string() + ": " + ec.message();
    return !ec;
  }
  for (const auto& entry : fs::directory_iterator(scratch))
    if (fs::exists(target / entry.path().filename(), ec))
      return error = (target / entry.path().filename()).string() + " exists already; choose an empty directory", false;
  for (const auto& entry : fs::directory_iterator(scratch)) {
    fs::rename(entry.path(), target / entry.path().filename(), ec);
    if (ec) return error = "cannot move the files into " + target.string() + ": " + ec.message(), false;
  }
  fs::remove(scratch, ec);
  return true;
}

int writeaside(const sampledb::Command& command, const sampledb::SampleSet& set) {
  const fs::path target(command.directory);
  std::error_code ec;
  if (fs::exists(target, ec) && !fs::is_directory(target, ec))
    return failed(command.directory + " is not a directory");
  fs::path scratch;
  if (!makescratch(target, scratch)) return failed("cannot use the directory " + command.directory);
  const fs::path start = fs::current_path(ec);
  std::string error;
  const bool written = chdir(scratch.c_str()) == 0 && sampledb::writeset(set, command.helpfile, error) &&
                       chdir(start.c_str()) == 0 && moveinto(scratch, target, error);
  if (written) return 0;
  if (chdir(start.c_str()) != 0) return failed("cannot go back to " + start.string());
  fs::remove_all(scratch, ec);
  return failed(error.empty() ? "cannot write into " + command.directory : error);
}

}  // namespace

int main(int argc, char** argv) {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  sampledb::Command command;
  std::string error;
  switch (sampledb::parsecommand(argc - 1, argv + 1, local->tm_mon + 1, local->tm_year + 1900, command, error)) {
    case sampledb::Parsed::usage:
      std::fputs(sampledb::usagetext, stdout);
      return 0;
    case sampledb::Parsed::version:
      std::printf("sampledb, %s\n", CALGEN_BUILD);
      return 0;
    case sampledb::Parsed::error:
      std::fprintf(stderr, "sampledb: %s; try 'sampledb --help'\n", error.c_str());
      return 2;
    case sampledb::Parsed::run:
      break;
  }
  if (command.helpfile.empty()) command.helpfile = defaulthelpfile();
  // The record files are named relative to the directory they live in.
  command.helpfile = fs::absolute(command.helpfile).string();
  const sampledb::SampleSet set = sampledb::generate(command.options);
  if (const int rc = writeaside(command, set)) return rc;
  std::printf("%zu databases, %zu reminders for %02d/%d written to %s\n", set.databases.size(),
              set.reminders.size(), command.options.month, command.options.year, command.directory.c_str());
  return 0;
}
