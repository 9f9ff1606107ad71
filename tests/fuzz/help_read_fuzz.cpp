// fuzz-libs: ui term pc
// Help files from arbitrary bytes. The input is a topic's offset (32 bits,
// little-endian), a count byte and (count % 8) keys, each one of the
// window's scrolling keys or F1, then the help file itself. The topic is
// read on its own first: at most 800 lines of at most 80 characters, none
// of them the "@@" end line. Then F1 shows it, exactly when it could be
// read, with the keys pressed and ESC to close: afterwards the screen is
// exactly as it was, but for the message line when help was not available,
// and the escape flag is clear.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzzkit.h"
#include "pc/clock.h"
#include "pc/dosfile.h"
#include "pc/scripted.h"
#include "term/attrs.h"
#include "term/inputstate.h"
#include "term/output.h"
#include "term/reset.h"
#include "term/screen.h"
#include "term/video.h"
#include "ui/help.h"
#include "ui/helptext.h"

using fuzzkit::check;

namespace {

constexpr std::uint16_t keywords[] = {0x5100, 0x5000, 0x4F00, 0x4900, 0x4700, 0x4800, 0x3B00};
constexpr std::uint16_t esc = 0x011B;

// Whether the topic can be read.
bool readalone(std::uint32_t offset) {
  const int handle = pc::dosopen("FZ.HLP", pc::Access::read);
  check(handle >= 0);
  detail::HelpText text;
  const bool read = detail::helpread(handle, offset, text);
  if (read) {
    check(text.count >= 0 && text.count <= detail::HelpLinesMax);
    for (int i = 0; i < text.count; ++i) {
      const char* line = text.line(i);
      check(std::strlen(line) <= detail::HelpLineMax);
      check(!(line[0] == '@' && line[1] == '@'));
    }
  }
  pc::dosclose(handle);
  return read;
}

// Something on every row, so that a cell the window fails to restore shows.
void fillscreen() {
  for (int row = 1; row <= ttyrows(); ++row)
    ttyprintfat(row, 1, static_cast<std::uint8_t>(0x07 + row), "row %02d %072d", row, row * 7919);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzkit::start(argc, argv, "helpfuzz", fuzzkit::Schedule::plain);
  // The clock on the last row stays put while the window waits for keys.
  static const pc::LocalTime held{2026, 3, 16, 9, 30, 0};
  pc::clockset(&held);
  unsetenv("HELPSHOW");  // it would write on the message line
  pc::script::install();
  ttyreset();
  helpfile("fz.hlp");
  check(ttyopen());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzkit::InScratch here;
  if (size < 5) return 0;
  const std::uint32_t offset = static_cast<std::uint32_t>(data[0] | data[1] << 8 | data[2] << 16) |
                               static_cast<std::uint32_t>(data[3]) << 24;
  const std::size_t keys = data[4] % 8;
  if (size < 5 + keys) return 0;
  const std::uint8_t* file = data + 5 + keys;
  fuzzkit::writefile("FZ.HLP", file, size - 5 - keys);
  fuzzkit::dosfresh();
  // Offset 0 is no topic; any other that can be read is shown.
  const bool readable = readalone(offset) && offset != 0;

  static HelpTopic topics[] = {{"OTHER", 1}, {"FZ", 0}};
  topics[1].offset = offset;
  helpinstall(topics, 2);
  fillscreen();
  const ShadowScreen before = ttyshadow();
  // Keys only for a window that opens: none may be left for the next input.
  if (readable) {
    for (std::size_t i = 0; i < keys; ++i) pc::script::key(keywords[data[5 + i] % std::size(keywords)]);
    pc::script::key(esc);
  }
  helptopic = "fz";
  const std::int16_t shown = helpshow();
  check(shown == (readable ? 1 : 0));
  check(pc::script::pendingkeys() == 0);
  const ShadowScreen& after = ttyshadow();
  const std::size_t message = static_cast<std::size_t>(ttyrows() - 2) * ScreenCols;
  for (std::size_t i = 0; i < ScreenCells; ++i)
    if (shown || i < message || i >= message + ScreenCols) check(after[i] == before[i]);
  if (shown) check(escapeflag == 0);
  return 0;
}
