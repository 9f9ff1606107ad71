// The report's pages as the report channel writes them. The forms made
// beside the printer stream (UTF-8 text, PDF) listen here, so that they
// break lines and pages where the report did, whatever its terminator, and
// show every byte of a line as its character: the printer's own strings
// (set-up, reset, terminator, form feed) never reach a sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace exports {

// Where a form's bytes go: false (errno set) when they could not be written.
using ByteSink = std::function<bool(std::string_view bytes)>;
// Every byte to the file descriptor, a write interrupted by a signal retried.
ByteSink fdsink(int fd);
// The bytes appended to `out`, which must outlive the sink.
ByteSink stringsink(std::string& out);

// Bytes for a sink gathered into pieces of about 64 KiB: a write a line
// would be a system call for every few dozen bytes.
class SinkPieces {
 public:
  explicit SinkPieces(ByteSink out) : out_(std::move(out)) {}
  // The bytes to come, appended here.
  std::string& text() { return text_; }
  // What has come written once it makes a piece: false when a write failed.
  bool due() { return text_.size() < piecesize || flush(); }
  // What has come written: false (errno set) when it could not be.
  bool flush();

 private:
  static constexpr std::size_t piecesize = std::size_t{1} << 16;
  ByteSink out_;
  std::string text_;
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  // A piece of the current line: `margin` blanks, then the report's text in
  // code page 437, every byte a character.
  virtual void piece(int margin, std::string_view text) = 0;
  // The report ended the line.
  virtual void lineend() = 0;
  // The report ended the page.
  virtual void pageend() = 0;
};

// A form written to its output as the pages come.
class FormPages : public PageSink {
 public:
  // Ends the document: false with errno set when no document was made
  // (EINVAL: no page came, for a form that has no empty document) or when
  // it could not be written.
  virtual bool finish() = 0;
};

// A form that takes a whole line at a time: the pieces of a line joined,
// margins included, blanks at its end removed.
class LinePages : public FormPages {
 public:
  void piece(int margin, std::string_view text) final;
  void lineend() final;
  void pageend() final;

 protected:
  virtual void line(std::string_view cp437) = 0;
  // After the page's last line.
  virtual void page() = 0;

 private:
  std::string line_;
  bool open_ = false;  // a piece came since the last line end
};

}  // namespace exports
