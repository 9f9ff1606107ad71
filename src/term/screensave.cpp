#include "term/screensave.h"

#include <algorithm>
#include <cstring>

#include "base/cp437frames.h"
#include "pc/dosfile.h"
#include "term/attrs.h"
#include "term/output.h"
#include "term/screen.h"
#include "term/settings.h"
#include "term/video.h"

namespace {

std::string directory;
bool hasdirectory = false;

// How a screen character is saved when line drawing is translated.
char plain(std::uint8_t ch) {
  if (ch < 32) return '*';
  if (ch < cp437::lightshade || ch > cp437::lowerhalf) return static_cast<char>(ch);
  switch (ch) {
    case cp437::lightshade: return 'x';
    case cp437::mediumshade: return 'o';
    case cp437::darkshade: return '*';
    case cp437::fullblock: return '|';
    default: {
      const char frame = cp437::plainframe(ch);
      return frame != 0 ? frame : '-';
    }
  }
}

char saved(std::uint8_t ch, bool graphchars) {
  if (ch == 26) return '*';  // Ctrl-Z would end the file for DOS readers
  return graphchars ? static_cast<char>(ch) : plain(ch);
}

// Writes everything or sets the error flag; once set, writes are skipped.
struct SaveFile {
  int handle = -1;
  bool error = false;

  void write(const std::string& bytes) {
    if (error) return;
    long n = pc::doswrite(handle, bytes.data(), bytes.size());
    if (n != static_cast<long>(bytes.size())) error = true;
  }
};

std::string filename() { return hasdirectory ? directory + "\\screen.sav" : "screen.sav"; }

int openappend(const std::string& name) {
  int handle = pc::dosopen(name, pc::Access::readwrite);
  // Creates only a missing file; one that exists but cannot be opened yields the negative handle.
  if (handle < 0 && !pc::dosexists(name)) handle = pc::doscreate(name);
  return handle;
}

bool savescreen(const std::string& separator) {
  SaveFile file;
  file.handle = openappend(filename());
  if (file.handle < 0) return false;
  // A failed seek turns the writes into no-ops, yet control still reaches the close.
  if (pc::dosseek(file.handle, 0, pc::Whence::end) < 0) file.error = true;
  file.write(separator + "\n");
  const DisplayCopy& shown = ttydisplaycopy();
  for (int r = 0; r < ttyrows() && !file.error; ++r)
    file.write(screensaverow(&shown[static_cast<std::size_t>(r * ScreenCols)],
                             ttysettings.graphchars != 0) + "\n");
  file.write(separator + "\n\n\n\n");
  pc::dosclose(file.handle);
  return !file.error;
}

}  // namespace

std::string screensaverow(const Cell* cells, bool graphchars) {
  std::string row(ScreenCols, ' ');
  for (int c = 0; c < ScreenCols; ++c)
    row[static_cast<std::size_t>(c)] = saved(static_cast<std::uint8_t>(cells[c]), graphchars);
  // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

void screensave() {
  TtyPos pos = ttygetpos();
  // Copied into a string because repchar's static buffer is overwritten by its next call.
  const std::string separator = repchar(80, '*');
  ttyline(ttyrows() - 1);
  // DisplayCopy holds only cells already sent, so pending output must be flushed before the save
  // reads it.
  ttyflush();
  bool ok = savescreen(separator);
  ttyputsat(ttyrows() - 1, 1, ttyattr(11), ok ? "screen placed in screen.sav" : "screen.sav: empty");
  ttyclreol(ttyattr(3));
  ttysetpos(pos);
  ttyflush();
}

void screensavedir(const char* dir) {
  hasdirectory = dir != nullptr;
  directory = dir != nullptr ? dir : "";
}

const char* repchar(int count, char ch) {
  static char buffer[81];
  count = std::clamp(count, 0, 80);
  std::memset(buffer, ch, static_cast<std::size_t>(count));
  buffer[count] = '\0';
  return buffer;
}

void screensavereset() { screensavedir(nullptr); }
