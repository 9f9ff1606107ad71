/*
 * Carries out the tool's commands and turns each outcome into an exit code. Creating, adding and
 * deleting go through the record manager, while dumping and checking load the files as plain bytes
 * and hand them to the survey. Add and delete open the file, build a record from the field texts,
 * do the operation, note the record number and close, and they print success only once the close
 * has worked. Messages about failures go to stderr, results to stdout.
 */
#include "commands.h"

#include <cstdio>

#include "btree/btree.h"
#include "fields.h"
#include "image.h"
#include "scratch.h"
#include "survey.h"
#include "text.h"

namespace rectool {

namespace {

int complain(const std::string& text, Exit code) {
  std::fprintf(stderr, "rectool: %s\n", text.c_str());
  return code;
}

int fail(const std::string& text) { return complain(text, failed); }
int unusablefile(const std::string& text) { return complain(text, unusable); }

// An open record file, closed on every way out.
class Opened {
 public:
  // A handle of 0 or less means the open failed, so callers test it before any other call.
  explicit Opened(const std::string& name) : handle(btOpen(name.c_str())) {}
  ~Opened() {
    if (handle > 0) btClose(handle);
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  int handle;
  // Closes it now, so a failing close can be reported.
  bool close() {
    // The handle is zeroed before the close, so the destructor does not close it a second time
    // even when this close fails.
    const int h = handle;
    handle = 0;
    return btClose(h) == 1;
  }
};

// A record of the file's length built from the fields; empty on a fault.
std::vector<std::uint8_t> build(int handle, const std::vector<std::string>& fields, std::string& error) {
  // Handles count from 1, hence the - 1. The buffer takes the open file's record length and starts
  // as zeros, so bytes that no field covers stay zero.
  std::vector<std::uint8_t> record(static_cast<std::size_t>(fsys[handle - 1].curbuf.size()), 0);
  // Fields are applied in the order given, so where two overlap the later one wins.
  for (const std::string& f : fields)
    if (!putfield(f, record, error)) return {};
  return record;
}

std::string manager() { return cat("record manager: ", btErrText()); }

}  // namespace

int createfile(const std::string& name, int reclen, const std::vector<IndexDesc>& descs, bool dups) {
  std::vector<IndexDesc> list = descs;
  // btCreate gets no count; the entry with offset -1 marks the end of the list.
  list.push_back(IndexDesc{-1, 0, 0});
  const int r = btCreate(name.c_str(), static_cast<std::int16_t>(reclen), list.data(), dups ? 1 : 0);
  if (r != 1) return fail(cat("cannot create ", name, " (", manager(), ")"));
  std::printf("created %s: %d-byte records, %zu indices\n", name.c_str(), reclen, descs.size());
  return done;
}

int addrecord(const std::string& name, const std::vector<std::string>& fields) {
  Opened file(name);
  if (file.handle <= 0) return fail(cat("cannot open ", name, " (", manager(), ")"));
  std::string error;
  std::vector<std::uint8_t> record = build(file.handle, fields, error);
  if (record.empty()) return unusablefile(error);
  if (btAdd(file.handle, record.data()) != 1) return fail(cat("record not added (", manager(), ")"));
  // The number has to be fetched while the handle is still open, since it is printed only after
  // the close.
  const RecNo n = btCurrent(file.handle, nullptr);
  if (!file.close()) return fail(cat("closing ", name, " failed (", manager(), ")"));
  std::printf("added record %d\n", n);
  return done;
}

int deleterecord(const std::string& name, int index, const std::vector<std::string>& fields) {
  Opened file(name);
  if (file.handle <= 0) return fail(cat("cannot open ", name, " (", manager(), ")"));
  // The index must be selected before the search, because btRead is given no index. A wrong index
  // number counts as unusable input, not as a failed operation.
  if (btSelect(file.handle, index) == -1) return unusablefile(cat("no index ", index, " in ", name));
  std::string error;
  std::vector<std::uint8_t> record = build(file.handle, fields, error);
  if (record.empty()) return unusablefile(error);
  // The built record serves as the search key here. 0 means no such key, and other values than 1
  // mean the search itself failed. btDelete takes only the handle, so it relies on this search to
  // have set the current record.
  const int found = btRead(file.handle, record.data());
  if (found == 0) return fail(cat("no record with that key in index ", index));
  if (found != 1) return fail(cat("search failed (", manager(), ")"));
  const RecNo n = btCurrent(file.handle, nullptr);
  if (btDelete(file.handle) != 1) return fail(cat("record ", n, " not deleted (", manager(), ")"));
  if (!file.close()) return fail(cat("closing ", name, " failed (", manager(), ")"));
  std::printf("deleted record %d\n", n);
  return done;
}

int dumpfile(const std::string& name, const DumpOptions& options) {
  const RecordFileImage file = loadrecordfile(name);
  if (!file.data.present) return unusablefile(cat("cannot read the data file ", file.data.path));
  dump(stdout, file, survey(file), options);
  return done;
}

int check(const std::string& name, bool quiet) {
  const RecordFileImage file = loadrecordfile(name);
  if (!file.data.present) return unusablefile(cat("cannot read the data file ", file.data.path));
  Survey s = survey(file);
  // The manager's own view, on a copy so that its open and close leave the
  // files under test as they were.
  if (s.faults.empty()) {
    // The manager is asked only when the survey found nothing, so its fault is then the single one
    // listed.
    std::string fault = managercheck(file);
    if (!fault.empty()) s.faults.push_back(cat("record manager: ", fault));
  }
  for (const std::string& f : s.faults) std::fprintf(stderr, "rectool: %s\n", f.c_str());
  if (!s.faults.empty()) {
    std::fprintf(stderr, "rectool: %s: %zu rule%s broken\n", name.c_str(), s.faults.size(),
                 s.faults.size() == 1 ? "" : "s");
    return failed;
  }
  if (!quiet)
    std::printf("%s: sound, %ld records, %zu ind%s\n", name.c_str(), s.size, file.desc.size(),
                file.desc.size() == 1 ? "ex" : "ices");
  return done;
}

}  // namespace rectool
