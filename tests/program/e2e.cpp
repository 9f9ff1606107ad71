#include "e2e.h"

#include "common/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace e2e {
namespace {

[[noreturn]] void child(const std::string& exe, const std::string& dir, const Launch& l, int out, int err) {
  dup2(out, 1);
  dup2(err, 2);
  const std::string input = l.input == Input::file ? dir + "/input.txt" : "/dev/null";
  if (l.input == Input::file) std::ofstream(input) << "typed ahead\n";
  const int in = open(input.c_str(), O_RDONLY);
  dup2(in, 0);
  close(in);
  // Never the tester's terminal: a run that gets past start-up finds no
  // controlling terminal to take.
  setsid();
  if (l.nofile) {
    const rlimit lim{static_cast<rlim_t>(l.nofile), static_cast<rlim_t>(l.nofile)};
    setrlimit(RLIMIT_NOFILE, &lim);
  }
  if (chdir(dir.c_str()) != 0) _exit(125);
  if (l.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : l.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(exe.c_str(), argv.data());
  _exit(127);
}

}  // namespace

Outcome run(const std::string& exe, const std::string& dir, const Launch& launch) {
  int out[2], err[2];
  Outcome o;
  if (pipe(out) != 0 || pipe(err) != 0) return o;
  const pid_t pid = fork();
  if (pid == 0) child(exe, dir, launch, out[1], err[1]);
  close(out[1]);
  close(err[1]);
  drainpipes(out[0], err[0], o.out, o.err, 10);
  close(out[0]);
  close(err[0]);
  o.rc = waitexit(pid, 5);
  return o;
}

void Scratch::SetUp() {
  char pattern[] = "/tmp/calgen-e2e.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir = pattern;
  // The unprivileged runs must be able to enter it.
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
}

void Scratch::TearDown() { std::filesystem::remove_all(dir); }

void Scratch::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream(dir + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Scratch::database(const std::string& name) const {
  std::vector<std::uint8_t> header(9422, 0);
  header[0] = 0x0B;
  header[1] = 0x34;
  write(name + ".hdr", header);
  write(name + ".dt", {});
}

void Scratch::samples(const std::vector<std::string>& options) const {
  Launch l;
  l.args = options;
  l.args.push_back(dir);
  const Outcome o = run(SAMPLEDB_EXE, dir, l);
  ASSERT_EQ(o.rc, 0) << o.err;
}

}  // namespace e2e
