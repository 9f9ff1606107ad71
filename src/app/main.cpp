// calgen: the calendar generator of the Quillmate contact manager.
#include <cstdio>
#include <cstdlib>

#include "app/batchreport.h"
#include "app/cmdline.h"
#include "app/indexbuild.h"
#include "app/mainmenu.h"
#include "app/startup.h"
#include "pc/dosfile.h"
#include "pc/host.h"

namespace {

// The display is the controlling terminal. Without a console on standard
// input the terminal refuses to open (and says so), so the real terminal is
// only taken when there is one.
void taketerminal() {
  if (pc::dosisdevice(0) && !pc::hostterminal()) {
    std::fputs("input not from console\n", stderr);
    std::exit(1);
  }
}

}  // namespace

// For the leak checker of the sanitizer build: what fontconfig loads for
// cairo's fonts (a report made into PDF) lives as long as the process.
// Said without a word: a run's standard error is its report to scripts.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  const CmdLine cmd = cmdparse(argc, argv);
  if (!cmd.error.empty()) {
    std::fprintf(stderr, "calgen: %s; see 'calgen --help'\n", cmd.error.c_str());
    return 2;
  }
  switch (cmd.action) {
    case CmdAction::help: return std::fputs(usagetext().c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
    case CmdAction::version: return std::fputs(versiontext().c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
    case CmdAction::report: return batchreport(cmd);
    case CmdAction::interactive: break;
  }
  if (const int rc = startup(argc, argv)) return rc;
  taketerminal();
  indexbuildhooks();
  mainmenu();
}
