/*
 * Turns a report or a list of events into bytes in memory and hands them to writefile, which does
 * all the disk work. Any conversion is thus finished before the target is opened and truncated.
 */
#include "export/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "export/text.h"

namespace exports {

int writefile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  std::size_t done = 0;
  // write may take fewer bytes than offered, so each round resumes at done; a call interrupted by
  // a signal is repeated.
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Kept before close, which may overwrite errno.
  const int saved = errno;
  const bool closed = close(fd) == 0;
  if (done < bytes.size()) errno = saved != 0 ? saved : ENOSPC;
  return done == bytes.size() && closed ? 1 : 0;
}

int exporttext(std::string_view stream, const std::string& path) { return writefile(path, stream); }

int exportutf8(std::string_view stream, int pagelen, const std::string& path) {
  return writefile(path, streamutf8(stream, pagelen));
}

int exportpdf(std::string_view stream, const PdfLayout& layout, const std::string& path) {
  const Pdf pdf = streampdf(stream, layout);
  // Tested before writefile, so an existing file keeps its contents when there is no PDF.
  if (pdf.bytes.empty()) {
    errno = EINVAL;
    return 0;
  }
  return writefile(path, pdf.bytes);
}

int exportics(const std::vector<CalEvent>& events, const std::string& path) {
  return writefile(path, icstext(events, localzone(), std::time(nullptr)));
}

}  // namespace exports
