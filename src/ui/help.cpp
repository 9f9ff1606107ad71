/*
 * Looks up the topic named by helptopic and shows it in a window. helpfile registers helpshow,
 * through viewer, as the terminal's help viewer, and helpinstall supplies the table; helpshow then
 * opens the file, turns the topic into an offset, reads its lines and hands them to the window. A
 * failure at any of these steps ends in the bell and the message.
 */
#include "ui/help.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "pc/dosfile.h"
#include "term/attrs.h"
#include "term/bell.h"
#include "term/hotkeys.h"
#include "term/inputstate.h"
#include "term/output.h"
#include "term/video.h"
#include "ui/envdup.h"
#include "ui/helptext.h"
#include "ui/helpwindow.h"

namespace {

struct HelpState {
  std::string file;
  const HelpTopic* table = nullptr;
  int count = 0;
  bool open = false;  // the window is up: F1 inside it does nothing
};

HelpState help;

// The help file, closed however helpshow leaves.
class HelpFile {
 public:
  explicit HelpFile(const std::string& name)
      : handle_(name.empty() ? -1 : pc::dosopen(name, pc::Access::read)) {}
  ~HelpFile() {
    if (handle_ >= 0) pc::dosclose(handle_);
  }
  // A copy would close the same handle twice.
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;
  int handle() const { return handle_; }

 private:
  int handle_;
};

struct FreeDeleter {
  // envdup allocates with malloc, so its result must go to free, not delete.
  void operator()(char* p) const { std::free(p); }
};

std::uint32_t topicoffset(const std::string& topic) {
  for (int i = 0; i < help.count; ++i)
    if (topic == help.table[i].name) return help.table[i].offset;
  // 0 stands for not found, so an entry at offset 0 can never be shown.
  return 0;
}

bool showtopic(const std::string& topic, int handle) {
  escapeflag = 0;
  const std::uint32_t offset = topicoffset(topic);
  if (offset == 0) return false;
  detail::HelpText text;
  return detail::helpread(handle, offset, text) && detail::helpwindow(text);
}

void viewer() { helpshow(); }

}  // namespace

void helpfile(const char* name) {
  help.file = name ? name : "";
  ttysethelp(viewer);
}

void helpinstall(const HelpTopic* table, int count) {
  help.table = table;
  help.count = table ? count : 0;
}

void helpreset() { help = HelpState{}; }

std::int16_t helpshow() {
  // An array, not a literal, because envdup capitalises it in place.
  char name[] = "helpshow";
  const std::unique_ptr<char, FreeDeleter> authoring(envdup(name));
  if (help.open) return 0;
  ttyline(ttyrows() - 1);
  HelpFile file(help.file);
  // The caller's topic is often a constant text: it is put in capitals in
  // a copy, not in place.
  std::string topic = helptopic ? helptopic : "";
  for (char& c : topic) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (authoring && *authoring) {
    ttyprintf(ttyattr(11), "help for %s - ", helptopic ? topic.c_str() : "NOHELP");
    ttyclreol(ttyattr(3));
  }
  if (!topic.empty() && file.handle() >= 0 && help.table) {
    // While this is set, a nested F1 returns 0 at the check above, before the message line or the
    // file is touched.
    help.open = true;
    const bool shown = showtopic(topic, file.handle());
    help.open = false;
    if (shown) return 1;
  }
  ttybeep();
  ttyputs(ttyattr(11), "Help not available");
  ttyclreol(ttyattr(11));
  return 0;
}
