/*
 * Looks files up afresh on each call and keeps no state: helpfilepath tries the bare name first,
 * then installedfile, which tests up to two candidate paths.
 */
#include "app/datadir.h"

#include <filesystem>
#include <system_error>

#include "pc/dosfile.h"

#ifndef CALGEN_DATADIR
#define CALGEN_DATADIR ""
#endif
#ifndef CALGEN_DATADIR_FROM_BIN
#define CALGEN_DATADIR_FROM_BIN ""
#endif

namespace {

bool regular(const std::filesystem::path& p) {
  // With ec passed in, a missing or unreadable path yields false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::string installedfile(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && *CALGEN_DATADIR_FROM_BIN) {
    const std::filesystem::path beside = self.parent_path() / CALGEN_DATADIR_FROM_BIN / name;
    // The test runs on the path as joined; only the result is folded textually, so
    // /opt/bin/../share/x comes back as /opt/share/x.
    if (regular(beside)) return beside.lexically_normal().string();
  }
  if (*CALGEN_DATADIR) {
    const std::filesystem::path fixed = std::filesystem::path(CALGEN_DATADIR) / name;
    if (regular(fixed)) return fixed.string();
  }
  return {};
}

std::string helpfilepath() {
  static const char name[] = "orrery.hlp";
  if (pc::dosexists(name)) return name;
  const std::string installed = installedfile(name);
  return installed.empty() ? name : installed;
}
