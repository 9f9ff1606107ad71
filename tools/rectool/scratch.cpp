/*
 * Runs the record manager over a copy of a loaded record file. The bytes are written to a fresh
 * temporary directory, the copy is opened and verified, and each index is walked from end to end
 * and its count compared with btSize. The first fault found is returned as text, and an empty
 * string means there was none. The directory goes away when managercheck returns.
 */
#include "scratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "btree/btree.h"
#include "text.h"

namespace fs = std::filesystem;

namespace rectool {

namespace {

// A directory of its own, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "rectool.XXXXXX").string();
    // mkdtemp replaces the X's in pattern with the name it made. When it fails, path stays empty,
    // which tells the caller and keeps the destructor from removing anything.
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string path;
};

bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Steps through index i from its first record to its last; the number of
// records met, or -1 when a step fails.
long walk(int handle, int i, long bound, std::vector<std::uint8_t>& record) {
  if (btSelect(handle, i) == -1) return -1;
  // A failed start is fine for an empty file and gives 0; otherwise it is an error.
  if (btStart(handle, record.data()) != 1) return btSize(handle) == 0 ? 0 : -1;
  long met = 1;
  // The bound ends a walk that runs in a circle. With a bound of 3, three good records return 3
  // when btStatus gives -1, while a fourth record makes met 4 and the result -1.
  while (met <= bound) {
    if (btNext(handle, record.data()) != 1) return -1;
    if (btStatus() == -1) return met;
    ++met;
  }
  return -1;
}

std::string opened(int handle, std::size_t indices, std::size_t reclen) {
  if (std::string fault = btVerify(handle); !fault.empty()) return cat("btVerify: ", fault);
  const std::int32_t size = btSize(handle);
  if (size < 0) return btErrText();
  std::vector<std::uint8_t> record(reclen);
  for (std::size_t i = 0; i < indices; ++i) {
    const long met = walk(handle, static_cast<int>(i), size, record);
    if (met != size)
      return cat("index ", i, ": a walk in key order meets ", met, " records, btSize gives ", size,
                 met < 0 ? cat(" (", btErrText(), ")") : std::string());
  }
  return "";
}

}  // namespace

std::string managercheck(const RecordFileImage& file) {
  ScratchDir dir;
  if (dir.path.empty()) return "no scratch directory for a copy";
  // Only the last part of the name is used, so the copy lands in the scratch directory even when
  // NAME has a path.
  const std::string base = (fs::path(dir.path) / fs::path(file.name).filename()).string();
  bool copied = write(btDataName(base), file.data.bytes);
  // After one failed write the remaining files are skipped.
  for (std::size_t i = 0; i < file.index.size(); ++i) copied = copied && write(btIndexName(base, static_cast<int>(i)), file.index[i].bytes);
  if (!copied) return "could not copy the files to " + dir.path;
  const int handle = btOpen(base.c_str());
  if (handle <= 0) return btErrText();
  std::string fault = opened(handle, file.index.size(), file.data.bytes.size() > 0 ? static_cast<std::size_t>(file.data.header.recsize) : 0);
  // The copy is closed in either case, but a close error does not replace an earlier fault.
  if (btClose(handle) != 1 && fault.empty()) fault = btErrText();
  return fault;
}

}  // namespace rectool
