/*
 * Runs cupsd as a child process for the lifetime of an object and reads back what its queues were
 * sent. The constructor picks a port, writes the configuration and the backend script, forks the
 * daemon, waits until it answers, then adds the queues; the destructor ends it. Captured jobs come
 * back through files in out/, which the backend writes and job() and printed() read. The free
 * functions check such a job, saving its document so that pdfinfo can count the pages.
 */
#include "cups.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/shell.h"

namespace e2e {
namespace {

// Binding to port 0 makes the kernel choose a port, which getsockname reads back; the socket is
// closed so that cupsd can listen there. 0 means failure.
int freeport() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

void put(const std::string& path, const std::string& text, std::filesystem::perms mode) {
  std::ofstream(path) << text;
  std::filesystem::permissions(path, mode);
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

PrivateCups::PrivateCups(const std::string& dir, const std::string& queues) : dir_(dir + "/cups") {
  port_ = freeport();
  // Returning here leaves pid_ at -1, so ok() is false and the destructor has nothing to stop.
  if (port_ == 0 || !configure(queues)) return;
  pid_ = fork();
  if (pid_ == 0) {
    const std::string log = dir_ + "/log/stdout";
    if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(127);
    // -f keeps cupsd in the foreground, so pid_ is the daemon itself, the process the destructor
    // signals and waits for.
    execlp("cupsd", "cupsd", "-f", "-c", (dir_ + "/etc/cupsd.conf").c_str(), "-s",
           (dir_ + "/etc/cups-files.conf").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string lp = "CUPS_SERVER=" + server() + " ";
  for (int i = 0; i < 200 && !ready_; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ready_ = shellout(lp + "lpstat -r 2>&1").find("is running") != std::string::npos;
  }
  std::istringstream names(queues);
  bool first = true;
  // For "A B" this adds A and B with the URIs capture:/A and capture:/B, and makes A the default.
  for (std::string q; names >> q; first = false) {
    shellout(lp + "lpadmin -p " + q + " -E -v capture:/" + q + " 2>&1");
    if (first) shellout(lp + "lpadmin -d " + q + " 2>&1");
  }
}

PrivateCups::~PrivateCups() {
  // Without this test a pid_ of -1 would reach kill(), which takes it as every process the user
  // may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

bool PrivateCups::configure(const std::string& queues) {
  namespace fs = std::filesystem;
  for (const char* sub : {"etc/ppd", "etc/ssl", "spool/tmp", "cache", "state", "log", "bin/backend", "out"})
    fs::create_directories(dir_ + "/" + sub);
  // ServerBin is dir_/bin, so the installed helpers are linked in, while backend/ stays a real
  // directory holding just the capture script. A link that already exists makes this throw, so
  // dir_ must be new.
  for (const char* sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor"})
    fs::create_directory_symlink(std::string("/usr/lib/cups/") + sub, dir_ + "/bin/" + sub);
  const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                    fs::perms::others_read | fs::perms::others_exec;
  put(dir_ + "/etc/cupsd.conf",
      "Listen 127.0.0.1:" + std::to_string(port_) + "\nLogLevel info\nBrowsing Off\nWebInterface No\n"
      "DefaultAuthType None\nPreserveJobHistory Yes\n<Location />\n  Order allow,deny\n  Allow all\n"
      "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
      "</Policy>\n",
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  put(dir_ + "/etc/cups-files.conf",
      "ServerRoot " + dir_ + "/etc\nRequestRoot " + dir_ + "/spool\nTempDir " + dir_ +
          "/spool/tmp\nCacheDir " + dir_ + "/cache\nStateDir " + dir_ + "/state\nServerBin " + dir_ +
          "/bin\nDataDir /usr/share/cups\nDocumentRoot /usr/share/cups/doc-root\nAccessLog " + dir_ +
          "/log/access_log\nErrorLog " + dir_ + "/log/error_log\nPageLog " + dir_ + "/log/page_log\nPrintcap " +
          dir_ + "/state/printcap\n",
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  // The backend keeps each job's title and format beside its document,
  // written whole before it is named, so that a test never reads half.
  put(dir_ + "/bin/backend/capture",
      "#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"capture\"'; exit 0; }\n"
      "out=" + dir_ + "/out/job-$1\nprintf '%s\\n%s\\n' \"$3\" \"$CONTENT_TYPE\" > \"$out.info\"\n"
      "cat ${6:+\"$6\"} > \"$out.part\" && mv \"$out.part\" \"$out\"\n",
      fs::perms::owner_all);
  fs::permissions(dir_, open);
  return !queues.empty();
}

std::string PrivateCups::server() const { return "localhost:" + std::to_string(port_); }

std::string PrivateCups::env() const { return "CUPS_SERVER=" + server() + " HOME=" + dir_; }

CapturedJob PrivateCups::job(int number) const {
  const std::string base = dir_ + "/out/job-" + std::to_string(number);
  // The document's final name appears last, so once it exists the .info file can be read as well.
  for (int i = 0; i < 200 && !std::filesystem::exists(base); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  CapturedJob job;
  std::istringstream info(contents(base + ".info"));
  std::getline(info, job.title);
  std::getline(info, job.format);
  job.document = contents(base);
  return job;
}

int PrivateCups::printed() const {
  int n = 0;
  // A job has one .info file, written before its document, so job-3 and job-3.info count once and
  // a job still being copied counts too.
  for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/out"))
    if (entry.path().extension() == ".info") ++n;
  return n;
}

std::string PrivateCups::log() const { return contents(dir_ + "/log/error_log"); }

std::string jobtitle(const std::string& month) {
  std::string title = "CALENDAR GENERATOR - " + month;
  std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
  return title;
}

void expectpdfjob(const CapturedJob& job, const std::string& title, const std::string& pdf) {
  EXPECT_EQ(job.title, title);
  EXPECT_EQ(job.format, "application/pdf");
  // A failure returns before the file is written, so callers must stop there too.
  ASSERT_EQ(job.document.rfind("%PDF-", 0), 0u) << job.document.substr(0, 8);
  std::ofstream(pdf, std::ios::binary) << job.document;
}

void expectreportjob(const CapturedJob& job, const std::string& title, const std::string& capture,
                     const std::string& pdf) {
  ASSERT_NO_FATAL_FAILURE(expectpdfjob(job, title, pdf));
  const auto formfeeds = std::count(capture.begin(), capture.end(), '\f');
  ASSERT_GT(formfeeds, 1);
  EXPECT_EQ(pdfpages(pdf), std::to_string(formfeeds));
}

std::string pdfpages(const std::string& pdf) {
  const std::string info = shellout("pdfinfo '" + pdf + "' 2>/dev/null");
  const auto at = info.find("Pages:");
  if (at == std::string::npos) return "";
  // Skips the six characters of "Pages:" and the padding: "Pages:   3" gives "3".
  const auto count = info.find_first_not_of(' ', at + 6);
  return info.substr(count, info.find('\n', count) - count);
}

}  // namespace e2e
