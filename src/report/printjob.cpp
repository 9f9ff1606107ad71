#include "report/printjob.h"

#include <strings.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "export/pdf.h"
#include "pc/bios.h"
#include "pc/printer.h"
#include "report/capture.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/printer.h"
#include "report/settings.h"
#include "term/attrs.h"
#include "term/bell.h"
#include "term/inputstate.h"
#include "term/keys.h"
#include "term/msgbox.h"
#include "term/output.h"
#include "term/regions.h"
#include "term/screen.h"

namespace {

struct Job {
  bool open = false;
  bool spooled = false;  // the port is the spooler: the stream is collected
  int port = 0;
  std::string stream;
  std::string title;
  std::string complaint;  // the command's refusal of this job
};

Job job;

bool piped(int port) {
  const pc::PortKind kind = pc::printerkind(port);
  return kind == pc::PortKind::command || kind == pc::PortKind::spooler;
}

// A word the shell takes as it is.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// One byte through the BIOS, retried while the operator asks: false when
// the operator stopped.
bool sendbyte(std::uint8_t c) {
  for (;;) {
    pc::Regs r;
    r.ax = pc::Regs::word(0x00, c);
    r.dx = prnportno;
    pc::int17(r);
    if (prnfault(r.ah(), 0) == 0) return rptenabled != 0;
  }
}

bool senddocument(const std::string& bytes) {
  for (char c : bytes)
    if (!sendbyte(static_cast<std::uint8_t>(c))) return false;
  return true;
}

// The spooler's own words, where the user looks.
void complain(const std::string& message) {
  job.complaint = message;
  char text[300];
  std::snprintf(text, sizeof text, "The print job was not printed:\n\n%.200s", message.c_str());
  ttybeep();
  msgbox(ttyattr(4), 0, 0, 1, text);
  errno = -1;
  rptenabled = 0;
}

void finish(int port, bool stopped) {
  const pc::JobEnd end = pc::printerjobend(port, stopped);
  if (!stopped && end.failed) complain(end.message);
}

void spool() {
  const exports::PdfLayout layout = exports::reportpdflayout(
      rptmargin, rptpagelen, exports::paperforcommand(pc::printercommand(job.port)), job.title);
  const exports::Pdf pdf = exports::streampdf(job.stream, layout);
  job.stream.clear();
  if (pdf.pages == 0) return;  // only control strings: nothing to print
  std::string words = "-o document-format=application/pdf";
  if (!job.title.empty()) words = "-t " + quoted(job.title) + " " + words;
  pc::printerjobwords(job.port, words);
  const std::uint8_t stopped = escapeflag;
  escapeflag = 0;  // an ESC stop of the report still prints what it made
  const bool sent = senddocument(pdf.bytes);
  finish(job.port, !sent);
  escapeflag = static_cast<std::uint8_t>(escapeflag | stopped);
}

}  // namespace

void prnjobtitle(const char* title) { job.title = title; }

void prnjobbegin() {
  job.open = true;
  job.port = prnportno;
  job.spooled = pc::printerkind(job.port) == pc::PortKind::spooler;
  job.stream.clear();
  job.complaint.clear();
}

bool prnjobtake(const char* text) {
  if (!job.open) return piped(prnportno);
  if (!job.spooled) return false;
  job.stream += text;
  return true;
}

bool prnjobrefused() {
  std::string message;
  if (!pc::printerjobfailed(prnportno, message)) return false;
  complain(message);
  escapeflag = 1;
  return true;
}

void prnjobend() {
  // The DOS printer device as capture file is a job of LPT1's too.
  if (rptdest == dest_capture && strcasecmp(capname, "prn") == 0) finish(0, false);
  if (!job.open) return;
  job.open = false;
  if (job.spooled) spool();
  else if (piped(job.port)) finish(job.port, rptenabled == 0);
}

const std::string& prnjobcomplaint() { return job.complaint; }

void prnjobswait() {
  if (pc::printerbusy() == 0) return;
  ttymessage(ttyattr(11), "waiting for the print command ... ESC to stop waiting");
  ttyflush();
  while (pc::printerbusy() > 0) {
    if (inputready() && getkey() == 27) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ttymessage(ttyattr(11), "");
  ttyflush();
}
