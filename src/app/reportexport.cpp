#include "app/reportexport.h"

#include <ctime>

#include "app/gather.h"
#include "app/header.h"
#include "app/jobtitle.h"
#include "app/ticklerevents.h"
#include "export/ics.h"
#include "export/paper.h"
#include "report/device.h"

exports::FormInput forminput(const exports::OutputForm& form, const ReportAnswers& answers) {
  exports::FormInput in;
  if (form.source == exports::FormSource::ticklers) in.events = ticklerevents(tickhead, placekey("."));
  in.margin = hdrrec.leftmargin();
  in.pagelen = hdrrec.pagelen();
  in.paper = exports::paperlocale();
  in.title = reporttitle(answers);
  in.tzid = exports::localzone();
  in.stamp = std::time(nullptr);
  return in;
}

std::unique_ptr<exports::FormPages> reportpagesbegin(const exports::OutputForm& form, const ReportAnswers& answers,
                                                     exports::ByteSink out) {
  std::unique_ptr<exports::FormPages> pages = form.pages(forminput(form, answers), std::move(out));
  rptpagesink(pages.get());
  return pages;
}

int reportpagesend(exports::FormPages& pages) {
  rptpagesink(nullptr);
  return pages.finish() ? 1 : 0;
}

int reportticklers(const exports::OutputForm& form, const ReportAnswers& answers, const exports::ByteSink& out) {
  return form.ticklers(forminput(form, answers), out) ? 1 : 0;
}
