#include "export/pagesink.h"

#include <unistd.h>

#include <cerrno>

namespace exports {

ByteSink fdsink(int fd) {
  return [fd](std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) {
        errno = EIO;
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  };
}

ByteSink stringsink(std::string& out) {
  return [&out](std::string_view bytes) {
    out.append(bytes);
    return true;
  };
}

void LinePages::piece(int margin, std::string_view text) {
  if (margin > 0) line_.append(static_cast<std::size_t>(margin), ' ');
  line_.append(text);
  open_ = true;
}

void LinePages::lineend() {
  const auto end = line_.find_last_not_of(' ');
  line_.resize(end == std::string::npos ? 0 : end + 1);
  line(line_);
  line_.clear();
  open_ = false;
}

void LinePages::pageend() {
  // A piece the report did not end still belongs to the page.
  if (open_) lineend();
  page();
}

}  // namespace exports
