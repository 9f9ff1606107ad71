/*
 * Draws a screen's title line after clearing the body and prompt rows; the program title is kept
 * here as a copy, so the caller's text need not outlive the call that sets it.
 */
#include "ui/screentitle.h"

#include <cstring>
#include <string>

#include "dates/template.h"
#include "dates/today.h"
#include "term/attrs.h"
#include "term/output.h"
#include "term/regions.h"

namespace {
std::string programtitle;
}

void screentitleset(const char* title) { programtitle = title ? title : ""; }

void screentitlereset() { programtitle.clear(); }

void screentitle(std::uint8_t attr, const char* title) {
  ttyclrbody(attr);
  ttyclrprompt(attr);
  ttyputsat(1, 1, ttyattr(10), title);
  // A title of 14 characters starts at column (81 - 14) / 2 = 33.
  ttyputsat(1, (81 - static_cast<int>(programtitle.size())) / 2, ttyattr(13), programtitle.c_str());
  // Both texts come from static buffers of the date layer: copy the first.
  const std::string weekday = datfmt("%W ", today());
  // Padding to 20 characters from column 61 makes the date end in column 80.
  ttyprintfat(1, 61, ttyattr(10), "%20s", (weekday + datshort(today())).c_str());
}
