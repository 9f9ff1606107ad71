// The report from the command line against the floor of any program that
// makes it: reading every input file once (`cat` of the databases' files and
// the reminder file) and writing the output (`dd` of as many bytes, into the
// same directory). Each size N is a sample set of 20 databases whose
// ticklers number N in all, two per contact; every form runs on it and is
// timed start to exit, the best of several runs taking turns with the
// floor's, with the peak resident memory of the run (the most of any run).
//
//   bench_report_floor [--max N] [--runs R] [--calgen PATH]
//
// Sizes go from 1e3 by tens up to N (1e5 unless asked; 1e6 writes 1.1 GB).
// PATH is the program measured, the one built beside the bench unless said.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int databases = 20;
std::string calgen = CALGEN_EXE;

struct Form {
  const char* name;
  std::vector<std::string> args;
};

const std::vector<std::string> alloptions = {"--company", "--calendar", "--details"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

const std::vector<Form> forms = {
    {"text, all options", alloptions},
    {"text, no options", {}},
    {"utf8, all options", with(alloptions, {"--format", "utf8"})},
    {"pdf, all options", with(alloptions, {"--format", "pdf"})},
    {"ics", {"--format", "ics"}},
};

struct Run {
  int status = -1;
  double seconds = 0;
  long maxrss_kb = 0;
};

// Runs the program with its output to `out` (or /dev/null), the input from
// /dev/null, in `dir`.
Run spawn(const std::vector<std::string>& args, const std::string& dir, const char* out = "/dev/null") {
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(125);
    if (!std::freopen("/dev/null", "r", stdin) || !std::freopen(out, "w", stdout)) _exit(125);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  Run run;
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.maxrss_kb = usage.ru_maxrss;
  return run;
}

// The files the report reads: every header and data file, the reminder
// file and its index.
std::vector<std::string> inputs(const std::string& dir) {
  std::vector<std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".hdr" || ext == ".dt" || ext == ".rem" || ext == ".re0") files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::uintmax_t totalsize(const std::vector<std::string>& files) {
  std::uintmax_t total = 0;
  for (const std::string& f : files) total += fs::file_size(f);
  return total;
}

struct Best {
  double calgen = 1e30, cat = 1e30, dd = 1e30;
  long maxrss_kb = 0;
  std::uintmax_t bytes = 0;
};

bool measure(const Form& form, const std::string& dir, const std::vector<std::string>& files, int runs, Best& best) {
  const std::string out = dir + "/report.out", floorout = dir + "/floor.out";
  std::vector<std::string> cat = {"cat"};
  cat.insert(cat.end(), files.begin(), files.end());
  for (int i = 0; i < runs; ++i) {
    const Run c = spawn(cat, "");
    const Run r = spawn(with({calgen, "--report", "month", "--month", "12/2026", "--output", out, "--force"},
                             form.args),
                        dir);
    if (c.status != 0 || r.status != 0) {
      std::fprintf(stderr, "%s: exit %d (cat: exit %d)\n", form.name, r.status, c.status);
      return false;
    }
    best.bytes = fs::file_size(out);
    fs::remove(floorout);
    const Run d = spawn({"dd", "if=/dev/zero", "of=" + floorout, "bs=64K", "count=" + std::to_string(best.bytes),
                         "iflag=count_bytes", "status=none"},
                        "");
    if (d.status != 0) return false;
    best.calgen = std::min(best.calgen, r.seconds);
    best.cat = std::min(best.cat, c.seconds);
    best.dd = std::min(best.dd, d.seconds);
    best.maxrss_kb = std::max(best.maxrss_kb, r.maxrss_kb);
  }
  fs::remove(out);
  fs::remove(floorout);
  return true;
}

bool size(long ticklers, const std::string& top, int runs) {
  const std::string dir = top + "/" + std::to_string(ticklers);
  const long perdb = ticklers / databases;
  if (spawn({SAMPLEDB_EXE, "--month", "12/2026", "--databases", std::to_string(databases), "--contacts",
             std::to_string(std::max(1L, perdb / 2)), "--ticklers", std::to_string(perdb), dir},
            "")
          .status != 0)
    return false;
  const std::vector<std::string> files = inputs(dir);
  std::printf("%ld ticklers, %d databases, %.1f MB of input\n", ticklers, databases, static_cast<double>(totalsize(files)) / 1e6);
  for (const Form& form : forms) {
    Best b;
    if (!measure(form, dir, files, runs, b)) return false;
    const double floor = b.cat + b.dd;
    std::printf("  %-18s %9.3f s  floor %7.3f s (cat %.3f, dd %.3f)  calgen/floor %6.1f  %8.1f ns/tickler  "
                "%10ju bytes  peak RSS %7.1f MB\n",
                form.name, b.calgen, floor, b.cat, b.dd, b.calgen / floor, b.calgen * 1e9 / static_cast<double>(ticklers),
                b.bytes, static_cast<double>(b.maxrss_kb) / 1024.0);
  }
  fs::remove_all(dir);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long max = 100000;
  int runs = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--max") == 0) max = std::strtol(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--calgen") == 0) calgen = argv[i + 1];
  }
  char pattern[] = "/tmp/calgen-floor.XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string top = pattern;
  std::printf("calgen --report month [FORM] --output FILE against cat of the input + dd of the output, best of %d\n",
              runs);
  bool ok = true;
  for (long n = 1000; ok && n <= max; n *= 10) ok = size(n, top, runs);
  fs::remove_all(top);
  return ok ? 0 : 1;
}
