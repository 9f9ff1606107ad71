// The DOS directory search. DOS hands out directory entries in the order of
// the directory itself; Linux has no such order, so entries come sorted by
// their upper-case names (the form DOS stores), ties in byte order.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "pc/dosfile.h"
#include "pc/dosname.h"

namespace pc {
namespace {

bool ordinaryfile(const std::string& dir, const std::string& name) {
  std::string path = dir.empty() ? name : dir == "/" ? "/" + name : dir + "/" + name;
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool dosorder(const std::string& a, const std::string& b) {
  std::string ua = dosupper(a), ub = dosupper(b);
  return ua != ub ? ua < ub : a < b;
}

}  // namespace

std::vector<std::string> dosfind(const std::string& pattern) {
  std::string clean = dospath(pattern);
  std::string wanted = doslastpart(clean);
  std::string dir = dosdirpart(clean);
  if (!dir.empty()) dir = dosresolve(dir);
  std::vector<std::string> names;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    // A file called CON.HDR exists on Linux, but DOS reaches the device by
    // that name, so the search cannot offer it.
    if (dosvalid83(name) && doswildmatch(wanted, name) && dosdevicename(name).empty() &&
        ordinaryfile(dir, name))
      names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end(), dosorder);
  return names;
}

}  // namespace pc
