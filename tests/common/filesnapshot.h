// What a test compares to tell that files were left alone: each file's
// bytes and modification time, to the nanosecond.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

struct FileSnapshot {
  std::string bytes;
  timespec mtime{};
  bool operator==(const FileSnapshot& o) const {
    return bytes == o.bytes && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

using Snapshots = std::map<std::string, FileSnapshot>;

inline FileSnapshot snapshotof(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  struct stat st {};
  stat(path.c_str(), &st);
  return {{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, st.st_mtim};
}

inline Snapshots snapshot(const std::vector<std::string>& paths) {
  Snapshots m;
  for (const std::string& p : paths) m[p] = snapshotof(p);
  return m;
}

// Every file of the directory, by name.
inline Snapshots snapshotdir(const std::string& dir) {
  Snapshots m;
  for (const auto& f : std::filesystem::directory_iterator(dir)) m[f.path().filename()] = snapshotof(f.path());
  return m;
}

// Puts the files' times well into the past, so that a write now shows in
// them; false when that cannot be done.
inline bool agefiles(const std::vector<std::string>& paths) {
  for (const std::string& p : paths) {
    timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    if (utimensat(AT_FDCWD, p.c_str(), old, 0) != 0) return false;
  }
  return true;
}
