// The tool's commands. Each gives the program's exit code: 0 done (a
// sound file for check), 1 the operation failed or a rule is broken, 2 the
// command line or the files could not be used.
#pragma once

#include <string>
#include <vector>

#include "btree/format.h"
#include "dump.h"

namespace rectool {

enum Exit { done = 0, failed = 1, unusable = 2 };

int createfile(const std::string& name, int reclen, const std::vector<IndexDesc>& descs, bool dups);
// Adds a record built from fields (or hex) to a zero-filled record.
int addrecord(const std::string& name, const std::vector<std::string>& fields);
// Deletes the record that index `index` holds for the key the fields give.
int deleterecord(const std::string& name, int index, const std::vector<std::string>& fields);
int dumpfile(const std::string& name, const DumpOptions& options);
int check(const std::string& name, bool quiet);

}  // namespace rectool
