/*
 * Carries bytes to a descriptor or a string, and joins a line's pieces in line_ until lineend
 * trims them and passes them to line.
 */
#include "export/pagesink.h"

#include "base/writeall.h"

namespace exports {

ByteSink fdsink(int fd) {
  return [fd](std::string_view bytes) { return base::writeall(fd, bytes); };
}

ByteSink stringsink(std::string& out) {
  return [&out](std::string_view bytes) {
    out.append(bytes);
    return true;
  };
}

bool SinkPieces::flush() {
  const bool written = text_.empty() || out_(text_);
  // Cleared after a failed write too, so those bytes are not offered again.
  text_.clear();
  return written;
}

void LinePages::piece(int margin, std::string_view text) {
  if (margin > 0) line_.append(static_cast<std::size_t>(margin), ' ');
  line_.append(text);
  open_ = true;
}

void LinePages::lineend() {
  const auto end = line_.find_last_not_of(' ');
  // A line of blanks becomes empty but still reaches line().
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
