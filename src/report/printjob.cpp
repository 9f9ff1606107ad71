#include "report/printjob.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "base/nocase.h"
#include "export/pdf.h"
#include "pc/bios.h"
#include "pc/printer.h"
#include "report/capture.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/device.h"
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

struct FileClose { void operator()(std::FILE* f) const { std::fclose(f); } };

struct Job {
  bool open = false;
  bool spooled = false;  // the port is the spooler: the report's pages make a PDF
  int port = 0;
  std::unique_ptr<std::FILE, FileClose> file;  // the PDF, a sheet at a time
  std::unique_ptr<exports::PdfPages> pdf;      // begun with the report's first line
  int fileerror = 0;                           // why there is no file
  bool given = false;                          // the file holds a document made elsewhere
  std::string title;
  std::string complaint;  // the command's refusal of this job
};

Job job;

// The spooler's document is begun with the report's first line, when the
// report's page set-up is known, and is written to a file of its own: the
// document is sent when the report ends, and never held in memory.
class JobPages final : public exports::PageSink {
 public:
  void piece(int margin, std::string_view text) override {
    if (!job.pdf && job.file) begin();
    if (job.pdf) job.pdf->piece(margin, text);
  }
  void lineend() override {
    if (job.pdf) job.pdf->lineend();
  }
  void pageend() override {
    if (job.pdf) job.pdf->pageend();
  }

 private:
  static void begin() {
    const exports::PdfLayout layout = exports::reportpdflayout(
        rptmargin, rptpagelen, exports::paperforcommand(pc::printercommand(job.port)), job.title);
    job.pdf = exports::pdfpages(layout, exports::fdsink(fileno(job.file.get())));
  }
};

JobPages jobpages;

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

// The document from its file, a piece at a time.
bool senddocument(std::FILE* file) {
  std::rewind(file);
  char piece[65536];
  for (std::size_t n; (n = std::fread(piece, 1, sizeof piece, file)) != 0;)
    for (std::size_t i = 0; i < n; ++i)
      if (!sendbyte(static_cast<std::uint8_t>(piece[i]))) return false;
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

// The document made: false when there is nothing to send.
bool documentmade() {
  rptpagesink(nullptr);
  if (!job.file) {
    complain(std::string("cannot hold the document: ") + std::strerror(job.fileerror));
    return false;
  }
  if (job.given) return true;
  if (!job.pdf) return false;  // only control strings: nothing to print
  const bool made = job.pdf->finish() && job.pdf->sheets() > 0;
  const int why = errno;
  job.pdf.reset();
  if (!made) complain(std::string("cannot make the document: ") + std::strerror(why));
  return made;
}

void send() {
  std::string words = "-o document-format=application/pdf";
  if (!job.title.empty()) words = "-t " + quoted(job.title) + " " + words;
  pc::printerjobwords(job.port, words);
  const std::uint8_t stopped = escapeflag;
  escapeflag = 0;  // an ESC stop of the report still prints what it made
  const bool sent = senddocument(job.file.get());
  finish(job.port, !sent);
  escapeflag = static_cast<std::uint8_t>(escapeflag | stopped);
}

void spool() {
  const bool made = documentmade();
  if (made) send();
  job.file.reset();
}

}  // namespace

void prnjobtitle(const char* title) { job.title = title; }

void prnjobbegin() {
  job.open = true;
  job.port = prnportno;
  job.spooled = pc::printerkind(job.port) == pc::PortKind::spooler;
  job.pdf.reset();
  job.file.reset();
  job.given = false;
  job.complaint.clear();
  if (!job.spooled) return;
  job.file.reset(std::tmpfile());
  job.fileerror = errno;
  rptpagesink(&jobpages);
}

bool prnjobtake() {
  if (!job.open) return piped(prnportno);
  // The spooler's job is made of the report's pages, not of its bytes.
  return job.spooled;
}

bool prnjobrefused() {
  std::string message;
  if (!pc::printerjobfailed(prnportno, message)) return false;
  complain(message);
  escapeflag = 1;
  return true;
}

void prnjobdocument(std::string pdf) {
  if (!job.open || !job.spooled || !job.file) return;
  rptpagesink(nullptr);
  job.pdf.reset();
  job.given = exports::fdsink(fileno(job.file.get()))(pdf);  // as the pages' document is written
  if (job.given) return;
  job.fileerror = errno;
  job.file.reset();
}

void prnjobend() {
  // The DOS printer device as capture file is a job of LPT1's too.
  if (rptdest == dest_capture && base::sameletters(capname, "prn")) finish(0, false);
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
