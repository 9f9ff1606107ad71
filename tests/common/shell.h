// The standard output of a shell command, for tests that read files back
// with the system's own tools.
#pragma once

#include <cstdio>
#include <string>

// `status`, when given, gets the command's wait status.
inline std::string shellout(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int rc = pclose(pipe);
  if (status != nullptr) *status = rc;
  return out;
}
