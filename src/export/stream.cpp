#include "export/stream.h"

#include <cstddef>
#include <cstdint>

namespace exports {
namespace {

constexpr unsigned char esc = 27;

// Bytes an ESC sequence of the Epson and HP control languages takes after
// the ESC, so that its parameters are not printed as text.
std::size_t escapelength(std::string_view s, std::size_t at) {
  if (at + 1 >= s.size()) return s.size() - at;
  const auto c = static_cast<unsigned char>(s[at + 1]);
  // HP PCL: ESC, a parameter character, a group character, then values up
  // to and including a capital letter.
  if (c >= '%' && c <= '*' && c != '\'') {
    std::size_t i = at + 2;
    while (i < s.size()) {
      const auto t = static_cast<unsigned char>(s[i++]);
      if (t >= '@' && t <= '^') break;
    }
    return i - at;
  }
  switch (c) {
    case 'C':  // page length: in lines, or 0 and then in inches
      if (at + 2 < s.size() && s[at + 2] == 0) return 4;
      return 3;
    case '!': case '-': case '3': case 'A': case 'J': case 'N': case 'Q': case 'R':
    case 'S': case 'U': case 'W': case 'k': case 'l': case 'p': case 't': case 'w':
    case 'x': case 'q': case 'r': case '+': case 'j': case 'a':
      return 3;
    default:
      return 2;
  }
}

// The page being printed: a cell grid that grows as lines arrive.
class Paper {
 public:
  void put(unsigned char c) {
    if (line_ >= lines_.size()) lines_.resize(line_ + 1);
    std::string& text = lines_[line_];
    if (col_ >= text.size()) text.resize(col_ + 1, ' ');
    // A character struck over a printed one does not erase it; the later
    // mark is the one kept.
    if (c != ' ' || text[col_] == ' ') text[col_] = static_cast<char>(c);
    ++col_;
    marked_ = true;
  }
  void newline() {
    ++line_;
    col_ = 0;
    if (lines_.size() < line_) lines_.resize(line_);
  }
  void carriagereturn() { col_ = 0; }
  void backspace() { if (col_ > 0) --col_; }
  void tab() { col_ = (col_ / 8 + 1) * 8; }
  std::size_t line() const { return line_; }
  bool marked() const { return marked_; }

  PrintedPage take() {
    for (std::string& text : lines_) {
      const auto end = text.find_last_not_of(' ');
      text.resize(end == std::string::npos ? 0 : end + 1);
    }
    while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
    PrintedPage page = std::move(lines_);
    *this = Paper{};
    return page;
  }

 private:
  std::vector<std::string> lines_;
  std::size_t line_ = 0, col_ = 0;
  bool marked_ = false;  // a printable byte reached this page
};

}  // namespace

std::vector<PrintedPage> streampages(std::string_view stream, int pagelen) {
  std::vector<PrintedPage> pages;
  Paper paper;
  auto endpage = [&] {
    if (paper.marked()) pages.push_back(paper.take());
    else paper = Paper{};
  };
  for (std::size_t i = 0; i < stream.size();) {
    const auto c = static_cast<unsigned char>(stream[i]);
    if (c == esc) {
      i += escapelength(stream, i);
      continue;
    }
    ++i;
    switch (c) {
      case '\f': endpage(); continue;
      case '\n': paper.newline(); break;
      case '\r': paper.carriagereturn(); break;
      case '\b': paper.backspace(); break;
      case '\t': paper.tab(); break;
      default:
        if (c >= 0x20 && c != 0x7F) paper.put(c);
        break;
    }
    if (pagelen > 0 && paper.line() >= static_cast<std::size_t>(pagelen)) endpage();
  }
  endpage();
  return pages;
}

void streamtosink(std::string_view stream, int pagelen, PageSink& sink) {
  for (const PrintedPage& page : streampages(stream, pagelen)) {
    for (const std::string& line : page) {
      sink.piece(0, line);
      sink.lineend();
    }
    sink.pageend();
  }
}

}  // namespace exports
