/*
 * Runs a program in a forked child and captures what it writes and how it ends. The parent makes
 * the pipes, or a pseudo-terminal for standard output, and the child puts its streams, session,
 * file size limit, directory and environment in place before execve. The parent then reads output
 * and errors until they end or time runs out, and only after that collects the exit code. Two
 * helpers read a file whole and fingerprint a directory.
 */
#include "run.h"

#include "common/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

extern char** environ;

namespace cli {
namespace {

std::vector<std::string> environment(const Run& how) {
  std::vector<std::string> env;
  if (!how.clean)
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
  else if (const char* path = std::getenv("PATH"))
    env.push_back(std::string("PATH=") + path);
  for (const std::string& e : how.env) {
    // The name keeps its '=', so "TZ=UTC" removes an inherited "TZ=..." but leaves "TZDIR=..."
    // alone.
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(env, [&](const std::string& old) { return old.starts_with(name); });
    env.push_back(e);
  }
  return env;
}

// Standard output as asked; `out` is the pipe's end or the terminal's.
void setstdout(const Run& how, int out) {
  if (how.output == Stdout::closed) {
    close(1);
    return;
  }
  if (how.output == Stdout::file) out = open(how.outfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, 1);
}

[[noreturn]] void child(const std::string& exe, const Run& how, int in, int out, int err) {
  setstdout(how, out);
  dup2(err, 2);
  if (how.input == Stdin::closed) {
    close(0);
  } else if (how.input == Stdin::devnull) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    close(null);
  } else {
    dup2(in, 0);
  }
  setsid();
  // Resource limits survive execve, so the limit set here binds the program itself.
  if (how.filesize > 0) {
    const rlimit lim{static_cast<rlim_t>(how.filesize), static_cast<rlim_t>(how.filesize)};
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  // 125 tells a failed chdir from the 127 of a failed execve. A relative exe path is looked up
  // from the new directory.
  if (!how.dir.empty() && chdir(how.dir.c_str()) != 0) _exit(125);
  std::vector<std::string> env = environment(how);
  // These pointers lead into the strings of env, which must not change or go away before execve.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : how.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execve(exe.c_str(), argv.data(), envp.data());
  // _exit skips the exit handlers and stdio buffers copied from the parent by fork.
  _exit(127);
}

// A raw pseudo-terminal (the bytes as written, no CR added): its master
// in ends[0], read as a pipe would be, and its other end in ends[1].
bool terminal(int ends[2]) {
  ends[0] = posix_openpt(O_RDWR | O_NOCTTY);
  if (ends[0] < 0 || grantpt(ends[0]) != 0 || unlockpt(ends[0]) != 0) return false;
  ends[1] = open(ptsname(ends[0]), O_RDWR | O_NOCTTY);
  termios raw{};
  if (ends[1] < 0 || tcgetattr(ends[1], &raw) != 0) return false;
  cfmakeraw(&raw);
  return tcsetattr(ends[1], TCSANOW, &raw) == 0;
}

}  // namespace

Ran run(const std::string& exe, const Run& how) {
  int in[2], out[2], err[2];
  Ran r;
  const bool made = how.output == Stdout::terminal ? terminal(out) : pipe(out) == 0;
  // On failure rc is still -1, which no exit code or signal gives.
  if (pipe(in) != 0 || !made || pipe(err) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) child(exe, how, in[0], out[1], err[1]);
  close(in[0]);
  close(in[1]);  // a pipe with nothing in it and no writer
  // While the parent held these writing ends, reading would not see the end of the output.
  close(out[1]);
  close(err[1]);
  drainpipes(out[0], err[0], r.out, r.err, 20);
  close(out[0]);
  close(err[0]);
  // Both pipes closed or the time is up: the child is ending, or is killed.
  r.rc = waitexit(pid, 5);
  return r;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::pair<std::string, std::size_t>> snapshot(const std::string& dir) {
  std::vector<std::pair<std::string, std::size_t>> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    files.emplace_back(e.path().filename().string(),
                       e.is_directory() ? 0 : std::hash<std::string>{}(slurp(e.path().string())));
  // directory_iterator gives no fixed order, so sorting makes two snapshots comparable.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace cli
