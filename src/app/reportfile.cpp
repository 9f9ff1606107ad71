#include "app/reportfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The temporary file goes when the run is stopped by a signal.
char pending[4096];

void removepending(int sig) {
  if (pending[0] != '\0') unlink(pending);
  signal(sig, SIG_DFL);
  raise(sig);
}

void watchsignals(const std::string& temp) {
  std::snprintf(pending, sizeof pending, "%s", temp.c_str());
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(sig, removepending);
}

void unwatch() { pending[0] = '\0'; }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The headers, data and index files, the reminder file and the help file.
bool readbyprogram(const std::filesystem::path& p) {
  const std::string name = lower(p.filename().string());
  const std::string ext = lower(p.extension().string());
  if (name == "orrery.hlp" || ext == ".hdr" || ext == ".dt" || ext == ".rem") return true;
  return ext.size() == 4 && (ext.starts_with(".re") || ext.starts_with(".nx")) && std::isdigit(static_cast<unsigned char>(ext[3]));
}

bool samefile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A name among the databases that the program reads, in any case (as the
// program matches names), or a link elsewhere to one of their files.
bool databasefile(const std::string& path, const std::string& dbdir) {
  const std::filesystem::path p(path);
  if (readbyprogram(p) && samefile(p.parent_path().string(), dbdir)) return true;
  struct stat out {};
  if (stat(path.c_str(), &out) != 0) return false;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dbdir, ec)) {
    struct stat st {};
    if (readbyprogram(entry.path()) && stat(entry.path().c_str(), &st) == 0 && st.st_dev == out.st_dev &&
        st.st_ino == out.st_ino)
      return true;
  }
  return false;
}

std::string reason(const std::string& path) { return "cannot write " + path + ": " + std::strerror(errno); }

// link refuses an existing name, rename replaces it. A file system without
// hard links gets the rename after a last look.
bool place(const ReportFile& f, bool force) {
  if (force) return rename(f.temp.c_str(), f.path.c_str()) == 0;
  if (link(f.temp.c_str(), f.path.c_str()) == 0) return unlink(f.temp.c_str()) == 0;
  if (errno == EEXIST) return false;
  struct stat st {};
  if (lstat(f.path.c_str(), &st) == 0) return errno = EEXIST, false;
  return rename(f.temp.c_str(), f.path.c_str()) == 0;
}

}  // namespace

bool reportfileopen(ReportFile& f, bool force, const std::string& dbdir, std::string& error) {
  if (databasefile(f.path, dbdir)) return error = f.path + " is a file of the databases; it is never written", false;
  struct stat st {};
  if (stat(f.path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return error = f.path + " is not a regular file", false;
    if (!force) return error = f.path + " already exists (--force replaces it)", false;
  }
  const std::filesystem::path target(f.path);
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) return error = reason(f.path), false;
  // The permissions a file created by the user would get.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  f.fd = fd;
  f.temp = temp;
  watchsignals(temp);
  return true;
}

bool reportfilecommit(ReportFile& f, bool force, std::string& error) {
  const int fd = f.fd;
  f.fd = -1;
  if (close(fd) != 0) {
    error = reason(f.path);
    reportfilediscard(f);
    return false;
  }
  if (!place(f, force)) {
    error = errno == EEXIST ? f.path + " already exists (--force replaces it)" : reason(f.path);
    reportfilediscard(f);
    return false;
  }
  f.temp.clear();
  unwatch();
  return true;
}

void reportfilediscard(ReportFile& f) {
  if (f.fd >= 0) close(f.fd);
  f.fd = -1;
  if (!f.temp.empty()) unlink(f.temp.c_str());
  f.temp.clear();
  unwatch();
}
