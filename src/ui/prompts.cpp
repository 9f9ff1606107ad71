#include "ui/prompts.h"

#include <cctype>
#include <string>

#include "term/attrs.h"
#include "term/keys.h"
#include "term/output.h"
#include "term/screen.h"
#include "ui/fieldedit.h"
#include "ui/picklist.h"

std::int16_t yesnoanswer = -1;

void promptsreset() { yesnoanswer = -1; }

void askprompt(int row, int col, std::uint8_t attr, const char* text) {
  ttymove(row, col);
  ttyputs(attr, text);
  ttyputs(attr, "? ");
  if (col == 1) ttyclreol(attr);
}

std::int16_t askyesno(int row, int col, int deflt, const char* topic) {
  static const char* const yesno[] = {"No", "Yes", nullptr};
  picklist(yesno, row, col, deflt + 1, topic, "");
  yesnoanswer = static_cast<std::int16_t>(fieldchoice - 1);
  return yesnoanswer;
}

void choiceletters(const char* choices, char* out) {
  bool first = true;
  for (const char* p = choices; p && *p; ++p) {
    if (*p == ' ' || (p != choices && p[-1] != ' ')) continue;
    // Commas go between the letters only: words of several letters would
    // otherwise leave one dangling at the end of the hint.
    if (!first) *out++ = ',';
    *out++ = *p;
    first = false;
  }
  *out = '\0';
}

std::int16_t askkey(const char* exits, const char* choices, const char* topic) {
  std::string letters(2 * std::string(choices ? choices : "").size() + 1, '\0');
  choiceletters(choices, letters.data());
  const std::string hint = "Enter " + std::string(letters.c_str());
  // A complaint moves the output position to the message line; the key is
  // asked for again where it was asked first.
  const TtyPos where = ttygetpos();
  for (;;) {
    ttysetpos(where);
    fieldhere(nullptr, 1, exits, choices, topic);
    if (fieldentered == 0 || fieldchoice != 0) break;
    badentry(ttyattr(11), hint.c_str());
  }
  fieldbuf[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(fieldbuf[0])));
  return fieldchoice;
}

KeyCode waitkey(const char* topic) {
  helptopic = topic;
  const TtyPos where = ttygetpos();
  ttyputc(ttyattr(3), '.');
  ttysetpos(where);
  ttyflush();
  const KeyCode key = ttygetkey();
  escapeflag = key == key_esc ? 1 : 0;
  return key == key_esc ? KeyCode{1} : key;
}

const char* yesnotext(int flag) { return flag ? "yes" : "no"; }
