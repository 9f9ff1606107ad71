// CPU used while a key wait sits idle for 10 seconds on the terminal host.
// The wait runs in a child whose controlling terminal is a fresh
// pseudo-terminal; nobody types.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "pc/bios.h"
#include "pc/host.h"

namespace {

constexpr double seconds = 10.0;

// The program's key wait without a mouse: the status over and over, with
// the clock as the idle callback in between.
[[noreturn]] void idlewait() {
  if (!pc::hostterminal()) _exit(2);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long polls = 0;
  while (std::chrono::steady_clock::now() < end) {
    pc::Regs r;
    r.ax = 0x0100;
    pc::int16(r);
    ++polls;
  }
  pc::hostclose();
  std::fprintf(stdout, "%ld\n", polls);
  std::fflush(stdout);
  _exit(0);
}

}  // namespace

int main() {
  int master = -1;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int results[2];
  if (pipe(results) != 0) return 1;
  pid_t child = forkpty(&master, nullptr, nullptr, &ws);
  if (child < 0) return 1;
  if (child == 0) {
    dup2(results[1], 1);
    idlewait();
  }
  close(results[1]);
  char buffer[4096];
  for (;;) {  // take what the terminal is sent until the child ends
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 200) > 0 && read(master, buffer, sizeof buffer) <= 0) break;
  }
  waitpid(child, nullptr, 0);
  rusage use{};
  getrusage(RUSAGE_CHILDREN, &use);
  double cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
               static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  long polls = 0;
  if (FILE* f = fdopen(results[0], "r")) {
    if (std::fscanf(f, "%ld", &polls) != 1) polls = 0;
  }
  std::printf("idle key wait for %.0f s: %.3f s CPU = %.2f%% of one core (goal < 1%%), %ld status calls\n", seconds,
              cpu, 100.0 * cpu / seconds, polls);
  return 0;
}
