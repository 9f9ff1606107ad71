// rectool: creates, changes, dumps and checks record files.
#include <cstdio>
#include <string>
#include <vector>

#include "btree/btree.h"
#include "commands.h"
#include "fields.h"
#include "usage.h"

namespace {

using namespace rectool;

// The command line as parse sorts it. An empty ext or record means that the option was not given
// or had an empty value.
struct Args {
  std::vector<std::string> words;  // command, NAME and plain arguments
  std::vector<std::string> indexes;
  std::string ext;
  std::string record;
  bool dups = false;
  bool brief = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
};

int usageerror(const std::string& text) {
  std::fprintf(stderr, "rectool: %s; try 'rectool --help'\n", text.c_str());
  return unusable;
}

// Options take their value from the next word; false when one lacks it.
bool parse(int argc, char** argv, Args& a, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string w = argv[i];
    // A repeated --ext or --record replaces the earlier value, while --index values are collected
    // in order. The word after such an option is taken as its value even when it starts with a
    // dash.
    std::string* value = w == "--ext" ? &a.ext : w == "--record" ? &a.record : nullptr;
    if (w == "--index") {
      if (i + 1 >= argc) return error = "--index needs a value", false;
      a.indexes.push_back(argv[++i]);
    } else if (value) {
      if (i + 1 >= argc) return error = w + " needs a value", false;
      *value = argv[++i];
    } else if (bool* flag = w == "--dups"    ? &a.dups
                            : w == "--brief"   ? &a.brief
                            : w == "--quiet"   ? &a.quiet
                            : w == "--version" ? &a.version
                            : w == "--help" || w == "-h" ? &a.help
                                                         : nullptr) {
      *flag = true;
    } else if (w.size() > 1 && w[0] == '-') {
      return error = "unknown option " + w, false;
    } else {
      // A lone "-" also ends up here as a plain word, since options need more than one character.
      a.words.push_back(w);
    }
  }
  return true;
}

// The extensions live as long as the program.
bool setext(const std::string& text) {
  static std::string data;
  static std::string index;
  // The first comma divides the text: ".rem,.re" gives ".rem" for data and ".re" for the index.
  // Any further comma stays in the index extension.
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  data = text.substr(0, comma);
  index = text.substr(comma + 1);
  // These are pointers into the strings, so they are set after both assignments, which may move
  // the text.
  dataExt = data.c_str();
  indexExt = index.c_str();
  return true;
}

// Reads the single index number for commands on an existing file. It looks at words[0], so there
// must be a command.
bool oneindex(const Args& a, int& index) {
  long v = 0;
  if (a.indexes.size() > 1 || (a.indexes.size() == 1 && !parsenumber(a.indexes[0], 0, 9, v))) return false;
  // Without --index, dump gets -1 for all indices and the other commands get index 0.
  index = a.indexes.empty() ? (a.words[0] == "dump" ? -1 : 0) : static_cast<int>(v);
  return true;
}

int createcommand(const Args& a) {
  long reclen = 0;
  // A missing --record leaves an empty text, which parsenumber refuses, so one test covers both
  // missing and bad lengths.
  if (a.words.size() != 2 || !parsenumber(a.record, 1, 32767, reclen) || a.indexes.empty())
    return usageerror("create needs NAME, --record LENGTH and at least one --index");
  std::vector<IndexDesc> descs;
  for (const std::string& d : a.indexes) {
    std::string error;
    IndexDesc desc{};
    // One bad descriptor stops the command before any file is created.
    if (!parsedesc(d, desc, error)) return usageerror(error);
    descs.push_back(desc);
  }
  return createfile(a.words[1], static_cast<int>(reclen), descs, a.dups);
}

int run(const Args& a) {
  const std::string& command = a.words[0];
  // create is handled before oneindex, because its --index values are descriptors and may be
  // several.
  if (command == "create") return createcommand(a);
  if (a.words.size() < 2) return usageerror(command + " needs NAME");
  const std::string& name = a.words[1];
  // The range is valid only because at least two words were required above.
  const std::vector<std::string> rest(a.words.begin() + 2, a.words.end());
  int index = 0;
  if (!oneindex(a, index)) return usageerror("--index takes one index number, 0 to 9");
  if (command == "add") return rest.empty() ? usageerror("add needs fields") : addrecord(name, rest);
  if (command == "delete") return rest.empty() ? usageerror("delete needs key fields") : deleterecord(name, index, rest);
  // This comes before the test for an unknown command, so an unknown word with extra arguments is
  // reported for the argument.
  if (!rest.empty()) return usageerror("unexpected argument " + rest[0]);
  if (command == "dump") return dumpfile(name, DumpOptions{index, a.brief});
  if (command == "check") return check(name, a.quiet);
  return usageerror("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  std::string error;
  // A faulty command line is reported even when --help is also given.
  if (!parse(argc, argv, a, error)) return usageerror(error);
  if (a.help) {
    std::fputs(usagetext, stdout);
    return done;
  }
  if (a.version) {
    std::printf("rectool, %s\n", CALGEN_BUILD);
    return done;
  }
  if (a.words.empty()) return usageerror("no command");
  // The extensions must be in place before run, since file names are built with them.
  if (!a.ext.empty() && !setext(a.ext)) return usageerror("--ext takes DATA,INDEX, e.g. .rem,.re");
  return run(a);
}
