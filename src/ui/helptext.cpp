#include "ui/helptext.h"

#include <cstring>
#include <new>

#include "pc/dosfile.h"

namespace detail {

namespace {

// Buffered reading of one file, a line (or an 80-character piece of a
// longer line) at a time.
class LineReader {
 public:
  explicit LineReader(int handle) : handle_(handle) {}
  // Fills out (NUL-terminated, without its line feed); false at the end of
  // the file with nothing read.
  bool next(char* out) {
    int len = 0;
    bool any = false;
    while (len < HelpLineMax) {
      if (pos_ == end_ && !refill()) break;
      any = true;
      const char c = buf_[pos_++];
      if (c == '\n') break;
      out[len++] = c;
    }
    out[len] = '\0';
    // A line of exactly 80 characters is one line, not one and an empty one.
    if (len == HelpLineMax && (pos_ < end_ || refill()) && buf_[pos_] == '\n') ++pos_;
    return any;
  }

 private:
  bool refill() {
    const long got = pc::dosread(handle_, buf_, sizeof buf_);
    pos_ = 0;
    end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    return end_ > 0;
  }

  int handle_;
  char buf_[512];
  std::size_t pos_ = 0, end_ = 0;
};

}  // namespace

bool helpread(int handle, std::uint32_t offset, HelpText& text) {
  if (pc::dosseek(handle, static_cast<long>(offset), pc::Whence::set) < 0) return false;
  text.lines.reset(new (std::nothrow) std::array<char, HelpLineMax + 1>[HelpLinesMax]);
  text.count = 0;
  if (!text.lines) return false;
  LineReader reader(handle);
  char line[HelpLineMax + 1];
  bool first = true;
  while (text.count < HelpLinesMax && reader.next(line)) {
    first = false;
    if (line[0] == '@' && line[1] == '@') break;
    std::memcpy(text.lines[static_cast<std::size_t>(text.count++)].data(), line, sizeof line);
  }
  return !first;
}

}  // namespace detail
