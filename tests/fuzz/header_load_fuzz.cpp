// fuzz-libs: app
// Database headers from arbitrary bytes: the input is the whole NAME.hdr,
// shorter or longer than the record. The loader must accept it exactly when
// it holds a byte and the magic number, keep the record as read with zeros
// past a short file, and hand its settings on; a report page then runs on
// them as the tickler report sets it up (margin, page length, terminator,
// printer strings, special days in the month grid), to the printer when the
// header names a valid port and to the capture device "prn" otherwise. Bytes 2 and 3,
// which the program does not use, pick the month of the grid.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/calendar.h"
#include "app/header.h"
#include "app/startup.h"
#include "fuzzkit.h"
#include "pc/scripted.h"
#include "report/capture.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/printer.h"
#include "report/reset.h"
#include "report/settings.h"
#include "term/attrs.h"
#include "term/reset.h"
#include "term/screen.h"

using fuzzkit::check;

namespace {

void loaded(const std::uint8_t* data, std::size_t size) {
  const std::size_t kept = std::min(size, hdrsize);
  check(std::memcmp(hdrrec.bytes.data(), data, kept) == 0);
  check(std::all_of(hdrrec.bytes.begin() + static_cast<std::ptrdiff_t>(kept), hdrrec.bytes.end(),
                    [](std::uint8_t b) { return b == 0; }));
  check(std::strlen(rptlineend) >= 1 && std::strlen(rptlineend) <= 4);
  check(rptmargin >= 0);
  for (int k = 0; k < hdrspecialcount; ++k) check(hdrrec.specialday(k).sdname.size() <= 10);
}

void reportpage() {
  ReportAnswers a;
  a.month = 1 + hdrrec.bytes[2] % 12;
  a.year = 1900 + hdrrec.bytes[3] % 178;
  a.calendar = true;
  std::strcpy(capname, "prn");  // the DOS printer device, on the scripted printer
  if (rptopen(ttyattr(3), prnportvalid() ? dest_printer : dest_capture) != 1) return;
  const int pagelen = hdrrec.pagelen();
  rptbegin([a] { pageheader(a); }, 80 + hdrrec.leftmargin(), pagelen, pagelen - 2);
  rptprintf("%s\n", std::string(120, 'x').c_str());
  rptkeep(4);
  rptputs("last line\n");
  rptfinish();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzkit::start(argc, argv, "hdrfuzz", fuzzkit::Schedule::plain);
  // The loader's refusals go to standard output, once per input.
  check(std::freopen("/dev/null", "w", stdout) != nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzkit::InScratch here;
  pc::script::install();
  for (int port = 1; port <= 3; ++port) pc::script::setprinter(port, pc::script::Printer::ready);
  ttyreset();
  hdrreset();
  rptreset();
  rptsettingsreset();
  calendarreset();
  startupreset();
  fuzzkit::writefile("FZ.HDR", data, size);
  const int result = hdrload("fz");
  check(result == (size >= 2 && data[0] == 0x0B && data[1] == 0x34 ? 1 : -1));
  if (result != 1) return 0;
  loaded(data, size);
  ttyopen();
  reportpage();
  return 0;
}
