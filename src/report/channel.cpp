#include "report/channel.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/check.h"
#include "report/destination.h"
#include "report/device.h"
#include "report/pageprompt.h"
#include "report/pause.h"
#include "term/output.h"
#include "term/inputstate.h"
#include "term/video.h"

char rptbuf[257] = "";
std::int16_t rptlen = 0;
std::int16_t rptwidth = 80;
std::int16_t rptline = 0;
std::int16_t rptbody = 56;
std::int16_t rptpagelen = 60;
std::int16_t rptpageno = 0;
std::uint8_t rptpending = 0;
std::uint8_t rptinheader = 0;
std::uint8_t rptshown = 0;
std::uint8_t rptnonstop = 0;
std::uint8_t rptlastnl = 0;
RptHeader rptheader = nullptr;
std::uint8_t rptscreen = 0;
std::uint8_t rptattr = 0;
std::uint8_t rptenabled = 0;

namespace {

constexpr const char* stoppedline = "**** REPORT STOPPED BY OPERATOR ****";

// The line fits its width and the width the buffer, with the end mark after it.
bool widthsheld() { return rptlen >= 0 && rptlen <= rptwidth && rptwidth >= 1 && rptwidth < int{sizeof rptbuf}; }

std::int16_t clampwidth(int width, int most) {
  // A width below 1 could never hold a character; take the widest line.
  if (width < 1 || width > most) width = most;
  return static_cast<std::int16_t>(width);
}

// A body below 1 line means an endless page: only rptpage ends it.
bool pagefull() { return rptbody > 0 && rptline >= rptbody; }

// Terminates the text in rptbuf and empties the line.
void takeline() {
  CALGEN_CHECK(widthsheld());
  rptbuf[rptlen] = '\0';
  rptlen = 0;
}

// Steps shared by a line end and a wrap once the text is taken: the page
// break, the lazy page start. False when the line is to be dropped.
bool readyforline(bool empty) {
  if (pagefull()) rptpage();
  if (rptpending != 0) {
    if (empty) return false;
    rptpagestart();
    if (escapeflag != 0) return false;
  }
  ++rptline;
  return true;
}

void showline() {
  ttyputsat(rptline, 1, rptattr, rptbuf);
  rptshown = 1;
}

// The line is full: its text goes out as one piece without a terminator,
// and the rest follows on the same device line after another margin.
void rptwrap() {
  if (rptlen == 0) return;
  takeline();
  if (!readyforline(false)) return;
  if (rptscreen != 0) showline();
  else report::detail::devline(rptbuf, false);
}

}  // namespace

void rptbegin(RptHeader header, int width, int pagelen, int body) {
  rptenabled = 1;
  errno = 0;
  report::detail::devfaultclear();
  report::detail::pauserecheck();
  rptheader = header;
  rptline = 0;
  rptpageno = 1;
  rptpending = 1;
  rptshown = 0;
  rptlen = 0;
  rptlastnl = 0;
  if (rptscreen != 0) {
    rptpagelen = rptbody = static_cast<std::int16_t>(ttyrows() - 4);
    rptwidth = clampwidth(width, 80);
  } else {
    rptpagelen = static_cast<std::int16_t>(std::clamp(pagelen, 0, 32767));
    rptbody = static_cast<std::int16_t>(std::clamp(body, 0, 32767));
    rptwidth = clampwidth(width, 256);
  }
  CALGEN_CHECK(widthsheld());
}

void rptputc(char ch) {
  if (ch == '\r' || ch == '\n') {
    const std::uint8_t other = ch == '\r' ? '\n' : '\r';
    if (rptlastnl == other) {
      rptlastnl = 0;
      return;
    }
    rptendline();
    rptlastnl = static_cast<std::uint8_t>(ch);
    return;
  }
  rptlastnl = 0;
  if (ch == '\f') {
    rptpage();
    return;
  }
  if (rptlen + 1 > rptwidth) rptwrap();
  CALGEN_CHECK(rptlen < rptwidth && widthsheld());
  rptbuf[rptlen++] = ch;
}

// As rptputc of each character, a run of ordinary ones copied at once.
void rptputs(const char* text) {
  while (*text != '\0') {
    std::size_t run = std::strcspn(text, "\r\n\f");
    if (run == 0) {
      rptputc(*text++);
      continue;
    }
    rptlastnl = 0;
    while (run > 0) {
      if (rptlen + 1 > rptwidth) rptwrap();  // which may run the page header
      CALGEN_CHECK(rptlen < rptwidth && widthsheld());
      const std::size_t take = std::min<std::size_t>(run, static_cast<std::size_t>(rptwidth - rptlen));
      std::memcpy(rptbuf + rptlen, text, take);
      rptlen = static_cast<std::int16_t>(rptlen + static_cast<int>(take));
      text += take;
      run -= take;
    }
  }
}

void rptprintf(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  rptputs(text);
}

void rptendline() {
  if (rptlen == 0 && rptscreen != 0) return;
  const int count = rptlen;
  takeline();
  if (!(rptscreen != 0 && rptinheader != 0) && dopause() != 0) return;
  if (!readyforline(count == 0)) return;
  if (rptscreen != 0) showline();
  else report::detail::devline(rptbuf, true);
}

void rptkeep(int n) {
  if (rptscreen != 0 || rptinheader != 0 || rptbody < 1) return;
  if (rptline + n > rptbody) rptpage();
}

void rptpage() {
  // The flag is taken after the last line is ended, so that an ESC caught
  // by that line's poll still stops the report.
  if (rptlen != 0) rptendline();
  const std::uint8_t stopped = escapeflag;
  escapeflag = 0;
  if (rptline != 0 && rptscreen == 0) {
    if (stopped != 0) {
      report::detail::devline(stoppedline, true);
      ++rptline;
    }
    if (dopause() == 0) {
      ++rptline;
      if (rptline <= rptpagelen) report::detail::devformfeed();
    }
    report::detail::devpageend();
  }
  if (stopped != 0) escapeflag = 1;
  rptline = 0;
  rptpending = 1;
  ++rptpageno;
}

void rptfinish() {
  rptpage();
  report::detail::destend();
}

void rptchannelreset() {
  rptbuf[0] = '\0';
  rptlen = 0;
  rptwidth = 80;
  rptline = 0;
  rptbody = 56;
  rptpagelen = 60;
  rptpageno = 0;
  rptpending = 0;
  rptinheader = 0;
  rptshown = 0;
  rptnonstop = 0;
  rptlastnl = 0;
  rptheader = nullptr;
  rptscreen = 0;
  rptattr = 0;
  rptenabled = 0;
  report::detail::devfaultclear();
  report::detail::pauserecheck();
}
