// Files the whole-program tests read back after a run.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// A file's bytes; empty when it cannot be read.
inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a directory with a hash of its bytes (0 for a directory),
// by name, to compare a directory before and after a run.
inline std::vector<std::pair<std::string, std::size_t>> listing(const std::string& dir) {
  std::vector<std::pair<std::string, std::size_t>> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    files.emplace_back(e.path().filename().string(),
                       e.is_directory() ? 0 : std::hash<std::string>{}(slurp(e.path().string())));
  std::sort(files.begin(), files.end());
  return files;
}
