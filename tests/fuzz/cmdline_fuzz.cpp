// fuzz-libs: app
// The command line from arbitrary bytes: up to 12 arguments, split at NUL
// bytes. cmdparse reads every input in process; its values must be ones the
// options allow. A line it accepts that starts the program (a report, or
// the screen on a database) is then run for real, by the fuzz build's own
// calgen, on sample databases in a scratch directory, with no terminal and
// the printer ports writing to a file there: it must end within 20 s with
// exit status 0, 1 or 2, without a sanitizer report, and leave every file
// but the one --output names (or the printer's) as it was.
//
// So that a run can only write inside the scratch directory, lines whose
// --output or --dir is absolute or climbs out with ".." are parsed only.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/cmdline.h"
#include "fuzzkit.h"

using fuzzkit::check;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t maxargs = 12;
constexpr auto runlimit = std::chrono::seconds(20);
// Sanitizer reports end the child with these, apart from the program's own.
constexpr int asanexit = 86, ubsanexit = 87, lsanexit = 88;

fs::path scratch;  // the databases, and the start of every run

std::vector<std::string> arguments(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"calgen"};
  std::string arg;
  for (std::size_t i = 0; i < size && args.size() <= maxargs; ++i) {
    if (data[i] != 0) {
      arg += static_cast<char>(data[i]);
      continue;
    }
    args.push_back(arg);
    arg.clear();
  }
  if (args.size() <= maxargs && (!arg.empty() || size == 0)) args.push_back(arg);
  return args;
}

// The values cmdparse hands on are ones its options can give.
void checkparsed(const CmdLine& c) {
  if (!c.error.empty()) return;
  const MonthYear& m = c.report.month;
  check(m.month >= 0 && m.month <= 12);
  check(m.year == 0 || (m.year >= 1980 && m.year <= 2050));
  const int filter = static_cast<int>(c.report.answers.filter);
  check(filter >= 1 && filter <= 4);
  check(c.report.months >= 1 && c.report.months <= 12);
  for (const std::string& db : c.report.databases)
    check(!db.empty() && db.size() <= 8 && db.find(',') == std::string::npos);
}

// A path that stays inside the directory a run starts in.
bool inside(const std::string& path) {
  if (path.empty() || path == "-") return true;
  const fs::path p(path);
  if (p.is_absolute()) return false;
  for (const fs::path& part : p)
    if (part == "..") return false;
  return true;
}

bool runs(const CmdLine& c) {
  return c.error.empty() && (c.action == CmdAction::report || c.action == CmdAction::interactive) &&
         inside(c.report.output) && inside(c.report.dir);
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file under the scratch directory with a hash of its bytes.
std::map<std::string, std::size_t> snapshot() {
  std::map<std::string, std::size_t> files;
  for (const auto& e : fs::recursive_directory_iterator(scratch))
    files[e.path().string()] = e.is_regular_file() ? std::hash<std::string>{}(contents(e.path())) : 0;
  return files;
}

[[noreturn]] void child(const std::vector<std::string>& args) {
  setsid();  // no controlling terminal: the screen cannot be taken
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(null, 1);
  dup2(null, 2);
  if (chdir(scratch.c_str()) != 0) _exit(125);
  const std::string printer = (scratch / "printer.out").string();
  const std::string asan = "ASAN_OPTIONS=exitcode=" + std::to_string(asanexit);
  const std::string ubsan = "UBSAN_OPTIONS=halt_on_error=1:exitcode=" + std::to_string(ubsanexit);
  const std::string lsan = "LSAN_OPTIONS=exitcode=" + std::to_string(lsanexit);
  std::vector<std::string> env = {"PATH=/nonexistent", "LANG=C", asan, ubsan, lsan};
  for (const char* port : {"LPT1=", "LPT2=", "LPT3="}) env.push_back(port + printer);
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execve(CALGEN_EXE, argv.data(), envp.data());
  _exit(127);
}

// The program's exit status, or -1 when it ran past the limit (killed).
int runprogram(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  check(pid >= 0);
  if (pid == 0) child(args);
  const auto until = std::chrono::steady_clock::now() + runlimit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What a run may add: its output file, and what reached the printer. They
// go, so that every run starts from the same files.
void forgetnew(std::map<std::string, std::size_t>& after, const std::map<std::string, std::size_t>& before,
               const CmdLine& c) {
  const bool named = !c.report.output.empty() && c.report.output != "-";
  const fs::path output = named ? fs::weakly_canonical(scratch / c.report.output) : fs::path();
  for (auto it = after.begin(); it != after.end();) {
    const fs::path p(it->first);
    const bool made = !before.contains(it->first) && ((named && fs::weakly_canonical(p) == output) ||
                                                      p.filename() == "printer.out");
    if (made) fs::remove(p);
    it = made ? after.erase(it) : std::next(it);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzkit::start(argc, argv, "fuzz-cmdline", fuzzkit::Schedule::plain);
  const fuzzkit::InScratch here;
  scratch = fs::current_path() / "db";
  const std::string make = std::string(SAMPLEDB_EXE) + " " + scratch.string() + " >/dev/null 2>&1";
  check(std::system(make.c_str()) == 0);
  fs::create_directory(scratch / "sub");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args = arguments(data, size);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const CmdLine c = cmdparse(static_cast<int>(args.size()), argv.data());
  checkparsed(c);
  if (!runs(c)) return 0;
  const std::map<std::string, std::size_t> before = snapshot();
  const int status = runprogram(args);
  check(status == 0 || status == 1 || status == 2);
  std::map<std::string, std::size_t> after = snapshot();
  forgetnew(after, before, c);
  check(after == before);
  return 0;
}
