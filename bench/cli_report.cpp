// The report from the command line, timed from start to exit as cron runs
// it: every option on, to a file, over sample sets of office size. Each set
// is written once by sampledb, sized so that about 10,000 (and 500) of its
// ticklers fall in the month; the figure is the best of several runs.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Times a whole child process, from fork to the end of the wait, so program start and exit are
// part of the figure. For each set, main() has one child write the sample data, then runs the
// report repeatedly in that directory and keeps the shortest time. Any child that exits with a
// nonzero status ends the benchmark with status 1. The target is only printed beside the result,
// not enforced.
struct Set {
  const char* name;
  int databases, contacts, ticklers;
  double target_ms;
};

constexpr Set sets[] = {
    {"20 databases, 10,000 ticklers", 20, 500, 885, 500.0},
    {"1 database, 500 ticklers", 1, 100, 860, 20.0},
};
constexpr int runs = 7;

int spawn(const std::vector<std::string>& args, const std::string& dir) {
  // Text still buffered here would be copied into the child, and its freopen of stdout would write
  // it a second time.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    // An empty directory leaves the child where the parent is. The child leaves by _exit, so the
    // parent's exit handlers and buffers are not run twice.
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(125);
    if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout)) _exit(125);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus its number, so signal 11 reads as 139 and never
  // passes for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string totalline(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t at = text.rfind("Total ticklers printed = ");
  // The text is cut at the first CR or LF; with neither, it runs to the end of the file.
  return at == std::string::npos ? "no total" : text.substr(at, text.find_first_of("\r\n", at) - at);
}

}  // namespace

int main() {
  char pattern[] = "/tmp/calgen-bench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string top = pattern;
  std::printf("calgen --report month --company --calendar --details --output FILE --force, best of %d\n", runs);
  for (const Set& s : sets) {
    // The directory is named after the database count, here 20 and 1, so two sets with the same
    // count would share one.
    const std::string dir = top + "/" + std::to_string(s.databases);
    if (spawn({SAMPLEDB_EXE, "--month", "12/2026", "--databases", std::to_string(s.databases), "--contacts",
               std::to_string(s.contacts), "--ticklers", std::to_string(s.ticklers), dir},
              "") != 0)
      return 1;
    // The path is absolute because the report's child changes directory before it runs.
    const std::string out = top + "/report.txt";
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const int rc = spawn({CALGEN_EXE, "--report", "month", "--month", "12/2026", "--company", "--calendar",
                            "--details", "--output", out, "--force"},
                           dir);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (rc != 0) return 1;
      // Other load on the machine can only lengthen a run, so the minimum is the steadiest figure.
      best = std::min(best, ms);
    }
    std::printf("  %-28s %8.1f ms  (target %.0f ms; %s, %ju bytes)\n", s.name, best, s.target_ms,
                totalline(out).c_str(), static_cast<std::uintmax_t>(std::filesystem::file_size(out)));
  }
  std::filesystem::remove_all(top);
  return 0;
}
