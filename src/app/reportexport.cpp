#include "app/reportexport.h"

#include <cerrno>
#include <ctime>
#include <utility>

#include "app/header.h"
#include "app/jobtitle.h"
#include "app/ticklerevents.h"
#include "export/ics.h"
#include "export/paper.h"
#include "export/pdf.h"
#include "export/text.h"

namespace {

constexpr std::pair<std::string_view, ReportFormat> names[] = {
    {"text", ReportFormat::text}, {"utf8", ReportFormat::utf8}, {"pdf", ReportFormat::pdf}, {"ics", ReportFormat::ics}};

}  // namespace

bool reportformat(std::string_view name, ReportFormat& format) {
  for (const auto& [n, f] : names) {
    if (n != name) continue;
    format = f;
    return true;
  }
  return false;
}

const char* formatname(ReportFormat format) {
  for (const auto& [n, f] : names)
    if (f == format) return n.data();
  return "";
}

int reportrender(ReportFormat format, std::string_view capture, const ReportAnswers& answers, std::string& out) {
  const int pagelen = hdrrec.pagelen();
  switch (format) {
    case ReportFormat::text: out = capture; return 1;
    case ReportFormat::utf8: out = exports::streamutf8(capture, pagelen); return 1;
    case ReportFormat::pdf: {
      exports::PdfLayout layout;
      layout.columns = 80 + hdrrec.leftmargin();
      layout.pagelen = pagelen;
      layout.paper = exports::paperlocale();
      layout.title = reporttitle(answers);
      out = exports::streampdf(capture, layout).bytes;
      if (!out.empty()) return 1;
      break;
    }
    case ReportFormat::ics: break;
  }
  errno = EINVAL;
  return 0;
}

std::string ticklercalendar() {
  return exports::icstext(ticklerevents(tickhead), exports::localzone(), std::time(nullptr));
}
