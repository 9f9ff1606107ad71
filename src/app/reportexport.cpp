#include "app/reportexport.h"

#include <cerrno>

#include "app/header.h"
#include "app/jobtitle.h"
#include "app/ticklerevents.h"
#include "export/files.h"
#include "export/paper.h"

bool reportformat(std::string_view name, ReportFormat& format) {
  static constexpr std::pair<std::string_view, ReportFormat> names[] = {
      {"text", ReportFormat::text}, {"utf8", ReportFormat::utf8}, {"pdf", ReportFormat::pdf}, {"ics", ReportFormat::ics}};
  for (const auto& [n, f] : names) {
    if (n != name) continue;
    format = f;
    return true;
  }
  return false;
}

int exportreport(ReportFormat format, std::string_view capture, GatherMode mode, const std::string& path) {
  const int pagelen = hdrrec.pagelen();
  switch (format) {
    case ReportFormat::text: return exports::exporttext(capture, path);
    case ReportFormat::utf8: return exports::exportutf8(capture, pagelen, path);
    case ReportFormat::pdf: {
      exports::PdfLayout layout;
      layout.columns = 80 + hdrrec.leftmargin();
      layout.pagelen = pagelen;
      layout.paper = exports::paperlocale();
      layout.title = reporttitle(mode);
      return exports::exportpdf(capture, layout, path);
    }
    case ReportFormat::ics: break;
  }
  errno = EINVAL;
  return 0;
}

int exportticklers(const std::string& path) { return exports::exportics(ticklerevents(tickhead), path); }
