#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

namespace proc {
namespace {

std::vector<std::string> environment(const Run& how) {
  std::vector<std::string> env;
  if (!how.clean)
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
  else if (const char* path = std::getenv("PATH"))
    env.push_back(std::string("PATH=") + path);
  for (const std::string& e : how.env) {
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(env, [&](const std::string& old) { return old.starts_with(name); });
    env.push_back(e);
  }
  return env;
}

void standardinput(const Run& how, int pipein) {
  if (how.input == Stdin::closed) {
    close(0);
  } else if (how.input == Stdin::pipe) {
    dup2(pipein, 0);
  } else {
    const int in = open(how.input == Stdin::file ? how.inputfile.c_str() : "/dev/null", O_RDONLY);
    dup2(in, 0);
    close(in);
  }
}

void limit(int resource, long value) {
  if (value <= 0) return;
  const rlimit lim{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  setrlimit(resource, &lim);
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
  standardinput(how, in);
  // Never the tester's terminal: a run that gets past start-up finds no
  // controlling terminal to take.
  setsid();
  limit(RLIMIT_FSIZE, how.filesize);
  limit(RLIMIT_NOFILE, how.nofile);
  if (!how.dir.empty() && chdir(how.dir.c_str()) != 0) _exit(125);
  if (how.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
  std::vector<std::string> env = environment(how);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : how.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execve(exe.c_str(), argv.data(), envp.data());
  _exit(127);
}

// Reads both pipes until they close or `seconds` have passed.
void drainpipes(int out, int err, std::string& outtext, std::string& errtext, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* into[2] = {&outtext, &errtext};
  int open = 2;
  while (open > 0 && std::chrono::steady_clock::now() < until) {
    if (poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[65536];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

// The child's exit code (128 + signal when one ended it), waited for up to
// `seconds`: a child that has closed its pipes may still be exiting. One
// still running then is killed.
int waitexit(pid_t pid, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  pid_t got = 0;
  while ((got = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until) usleep(10000);
  if (got == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A raw pseudo-terminal (the bytes as written, no CR added): its master
// in ends[0], read as a pipe would be, and its other end in ends[1]; both
// close-on-exec, as the pipes are.
bool terminal(int ends[2]) {
  ends[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (ends[0] < 0 || grantpt(ends[0]) != 0 || unlockpt(ends[0]) != 0) return false;
  ends[1] = open(ptsname(ends[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  if (ends[1] < 0 || tcgetattr(ends[1], &raw) != 0) return false;
  cfmakeraw(&raw);
  return tcsetattr(ends[1], TCSANOW, &raw) == 0;
}

}  // namespace

Ran run(const std::string& exe, const Run& how) {
  int in[2], out[2], err[2];
  Ran r;
  // Close-on-exec: the program holds its three streams and nothing more.
  const bool made = how.output == Stdout::terminal ? terminal(out) : pipe2(out, O_CLOEXEC) == 0;
  if (pipe2(in, O_CLOEXEC) != 0 || !made || pipe2(err, O_CLOEXEC) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) child(exe, how, in[0], out[1], err[1]);
  close(in[0]);
  close(in[1]);  // a pipe with nothing in it and no writer
  close(out[1]);
  close(err[1]);
  drainpipes(out[0], err[0], r.out, r.err, 20);
  close(out[0]);
  close(err[0]);
  // Both pipes closed or the time is up: the child is ending, or is killed.
  r.rc = waitexit(pid, 5);
  return r;
}

}  // namespace proc
