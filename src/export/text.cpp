#include "export/text.h"

#include <cerrno>
#include <cstdint>

#include "export/stream.h"
#include "host/cp437.h"

namespace exports {
namespace {

class Utf8Pages final : public LinePages {
 public:
  explicit Utf8Pages(ByteSink out) : out_(std::move(out)) {}

  bool finish() override {
    if (failed_ == 0 && !out_.flush()) failed_ = errno != 0 ? errno : EIO;
    if (failed_ != 0) errno = failed_;
    return failed_ == 0;
  }

 protected:
  void line(std::string_view cp437) override {
    if (failed_ != 0) return;  // nothing more is written
    if (!begun_) {
      // The form feed between two pages goes with the second one's first line.
      if (pages_++ != 0) out_.text() += '\f';
      begun_ = true;
    }
    if (cp437.empty()) {
      ++blanks_;
      return;
    }
    std::string& text = out_.text();
    text.append(blanks_, '\n');
    blanks_ = 0;
    text += cp437text(cp437);
    text += '\n';
    due();
  }
  void page() override {
    begun_ = false;
    blanks_ = 0;
  }

 private:
  void due() {
    if (failed_ == 0 && !out_.due()) failed_ = errno != 0 ? errno : EIO;
  }

  SinkPieces out_;
  int pages_ = 0;
  bool begun_ = false;       // a line of this page came
  std::size_t blanks_ = 0;   // empty lines not written yet: the page may end after them
  int failed_ = 0;           // errno of the first failed write
};

}  // namespace

std::string cp437text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Printable ASCII is itself in both: copied a run at a time.
  while (!bytes.empty()) {
    std::size_t run = 0;
    while (run < bytes.size() && bytes[run] >= 0x20 && bytes[run] < 0x7F) ++run;
    out.append(bytes.substr(0, run));
    if (run < bytes.size()) host::cp437utf8(static_cast<std::uint8_t>(bytes[run++]), out);
    bytes.remove_prefix(run);
  }
  return out;
}

std::unique_ptr<FormPages> utf8pages(ByteSink out) { return std::make_unique<Utf8Pages>(std::move(out)); }

std::string streamutf8(std::string_view stream, int pagelen) {
  std::string out;
  const std::unique_ptr<FormPages> pages = utf8pages(stringsink(out));
  streamtosink(stream, pagelen, *pages);
  pages->finish();
  return out;
}

}  // namespace exports
