// What the fuzz targets share: the abort that reports a broken rule, a
// private scratch directory to run each input in, files written whole from
// the input, and libFuzzer's arguments. A new target includes this, names
// its libraries on its first line (see CMakeLists.txt), calls start from
// LLVMFuzzerInitialize and keeps its seeds in corpus/<name>/.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dosfile.h"
#include "pc/pagecache.h"

namespace fuzzkit {

inline void check(bool ok) {
  if (!ok) std::abort();
}

enum class Schedule { entropic, plain };

namespace detail {

struct Scratch {
  std::filesystem::path dir;
  int home = -1;  // the directory the fuzzer was started in
  int here = -1;  // the scratch directory
};

inline Scratch& scratch() {
  static Scratch s;
  return s;
}

// Crash inputs are written while an input runs in the scratch directory,
// which goes at the end: they are kept in the starting directory instead.
inline std::string absolute(std::string_view arg, std::string_view flag) {
  const std::string value(arg.substr(flag.size()));
  if (!value.empty() && value[0] == '/') return std::string(arg);
  const std::filesystem::path cwd = std::filesystem::current_path();
  return std::string(flag) + (value.empty() ? cwd.string() + "/" : (cwd / value).string());
}

}  // namespace detail

// For LLVMFuzzerInitialize: makes a fresh directory under TMPDIR (or /tmp),
// removed with everything in it when the process ends, and settles the
// arguments: crash inputs go to the starting directory unless told
// otherwise, and Schedule::plain turns the entropic schedule off (a target
// whose runs hit many features spends most of its time in that schedule's
// bookkeeping and runs several times as many inputs a second without it).
inline void start(int* argc, char*** argv, const char* tag, Schedule schedule) {
  detail::Scratch& s = detail::scratch();
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + tag + ".XXXXXX";
  check(mkdtemp(pattern.data()) != nullptr);
  s.dir = pattern;
  s.home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  s.here = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  check(s.home >= 0 && s.here >= 0);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(detail::scratch().dir, ignored);
  });

  static std::vector<std::string> texts;
  texts.assign({(*argv)[0], detail::absolute("-artifact_prefix=", "-artifact_prefix=")});
  if (schedule == Schedule::plain) texts.emplace_back("-entropic=0");
  for (int i = 1; i < *argc; ++i) {
    std::string_view arg = (*argv)[i];
    std::string text(arg);
    for (std::string_view flag : {"-artifact_prefix=", "-exact_artifact_path="})
      if (arg.substr(0, flag.size()) == flag) text = detail::absolute(arg, flag);
    texts.push_back(text);
  }
  static std::vector<char*> args;
  args.clear();
  for (std::string& t : texts) args.push_back(t.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(texts.size());
  *argv = args.data();
}

// The scratch directory as the current one while an input runs.
class InScratch {
 public:
  InScratch() { check(fchdir(detail::scratch().here) == 0); }
  ~InScratch() { check(fchdir(detail::scratch().home) == 0); }
  InScratch(const InScratch&) = delete;
  InScratch& operator=(const InScratch&) = delete;
};

// The DOS file services afresh, with a small file cache: the cache's first
// 2 MiB of pages, taken anew for every input, would cost more than the
// input itself under the sanitizers. Commits leave the writing to the
// kernel: a file of one input need not outlive a power cut, and a sync per
// commit would cost more than everything else an input does.
inline void dosfresh() {
  pc::dosreset();
  pc::pagecachelimit(std::size_t{64} << 10);
  pc::dossynccommits(false);
}

inline void writefile(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  check(f != nullptr);
  check(size == 0 || std::fwrite(bytes, 1, size, f) == size);
  check(std::fclose(f) == 0);
}

}  // namespace fuzzkit
