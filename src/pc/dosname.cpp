// Name rules. Linux keeps case, DOS does not: an existing name is found by
// trying it as given first and then scanning its directory for a name equal
// to it without regard to case. When several names on disk differ only in
// case, the first in byte order wins, so that the choice is stable.
#include "pc/dosname.h"

#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <optional>
#include <vector>

#include "pc/dosfile.h"

namespace pc {
namespace {

constexpr std::string_view badchars = "\"*+,./:;<=>?[\\]|";

using Fcb = std::array<char, 11>;

char upperchar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool validchar(char c) {
  auto u = static_cast<unsigned char>(c);
  return u > 32 && u < 127 && badchars.find(c) == std::string_view::npos;
}

bool validpart(std::string_view part, std::size_t maxlen) {
  if (part.empty() || part.size() > maxlen) return false;
  for (char c : part)
    if (!validchar(c)) return false;
  return true;
}

// One blank-padded field of an FCB name; '*' turns the rest into '?' and
// whatever follows it in the field is ignored, as DOS does.
void fillfield(std::string_view part, char* field, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) field[i] = ' ';
  for (std::size_t i = 0; i < width && i < part.size(); ++i) {
    if (part[i] == '*') {
      for (std::size_t j = i; j < width; ++j) field[j] = '?';
      return;
    }
    field[i] = upperchar(part[i]);
  }
}

std::optional<Fcb> tofcb(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
  Fcb fcb{};
  fillfield(base, fcb.data(), 8);
  fillfield(ext, fcb.data() + 8, 3);
  return fcb;
}

std::string_view trimblanks(std::string_view part) {
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  return part;
}

// DOS pads names with blanks and reads "NAME." as NAME: neither the
// padding nor an empty extension is part of the name.
std::string_view trimright(std::string_view part) {
  part = trimblanks(part);
  if (part.size() > 1 && part.back() == '.' && part != "..") part = trimblanks(part.substr(0, part.size() - 1));
  return part;
}

std::string joinpath(const std::string& dir, std::string_view part) {
  if (dir.empty()) return std::string(part);
  if (dir.back() == '/') return dir + std::string(part);
  return dir + "/" + std::string(part);
}

// The name in `dir` that `part` denotes, or nothing.
std::optional<std::string> findpart(const std::string& dir, std::string_view part) {
  struct stat st {};
  std::string exact = joinpath(dir, part);
  if (lstat(exact.c_str(), &st) == 0) return std::string(part);
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::string want = dosupper(part);
  std::optional<std::string> best;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (dosupper(name) == want && (!best || name < *best)) best = std::string(name);
  }
  closedir(d);
  return best;
}

std::vector<std::string_view> splitparts(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

}  // namespace

std::string dosupper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperchar(c);
  return out;
}

bool dosvalid83(std::string_view name) {
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return validpart(name, 8);
  return validpart(name.substr(0, dot), 8) && validpart(name.substr(dot + 1), 3);
}

bool doswildmatch(std::string_view pattern, std::string_view name) {
  std::optional<Fcb> pat = tofcb(pattern);
  std::optional<Fcb> got = tofcb(name);
  if (!pat || !got) return false;
  for (std::size_t i = 0; i < pat->size(); ++i)
    if ((*pat)[i] != '?' && (*pat)[i] != (*got)[i]) return false;
  return true;
}

std::string dospath(std::string_view path) {
  std::string out;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    out += trimright(part);
    if (end == std::string_view::npos) break;
    out += '/';
    start = end + 1;
  }
  return out;
}

std::string dosdirpart(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "";
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string doslastpart(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string dosresolve(const std::string& path) {
  std::string clean = dospath(path);
  std::string out = !clean.empty() && clean.front() == '/' ? "/" : "";
  bool found = true;  // once a part is missing, the rest is kept as given
  for (std::string_view part : splitparts(clean)) {
    if (found && part != "." && part != "..") {
      std::optional<std::string> name = findpart(out, part);
      found = name.has_value();
      if (found) {
        out = joinpath(out, *name);
        continue;
      }
    }
    out = joinpath(out, part);
  }
  return out;
}

}  // namespace pc
