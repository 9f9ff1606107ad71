// The whole of a text written to a file descriptor, through short writes,
// interrupted ones, and a descriptor some other process has made
// non-blocking (a terminal shares that flag). Safe in a signal handler.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace base {

// False when the descriptor takes no more; errno says why.
inline bool writeall(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;  // nothing taken and no reason given
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace base
