#include "app/reportexport.h"

#include <cerrno>
#include <ctime>
#include <utility>

#include "app/gather.h"
#include "app/header.h"
#include "app/jobtitle.h"
#include "app/ticklerevents.h"
#include "export/ics.h"
#include "export/paper.h"
#include "report/device.h"

exports::FormInput forminput(const exports::OutputForm& form, const ReportAnswers& answers, FormChoice choice) {
  exports::FormInput in;
  switch (exports::formsource(form, choice.layout)) {
    case exports::FormSource::ticklers: in.events = ticklerevents(tickhead, placekey(".")); break;
    case exports::FormSource::wall: in.wall = std::move(choice.wall); break;
    case exports::FormSource::stream:
    case exports::FormSource::pages: break;
  }
  in.margin = hdrrec.leftmargin();
  in.pagelen = hdrrec.pagelen();
  in.paper = choice.paper ? *choice.paper : exports::paperlocale();
  in.portrait = choice.portrait;
  in.width = choice.width;
  in.title = reporttitle(answers);
  in.tzid = exports::localzone();
  in.stamp = std::time(nullptr);
  return in;
}

std::unique_ptr<exports::FormPages> reportpagesbegin(const exports::OutputForm& form, const ReportAnswers& answers,
                                                     exports::ByteSink out, FormChoice choice) {
  std::unique_ptr<exports::FormPages> pages = form.pages(forminput(form, answers, std::move(choice)), std::move(out));
  rptpagesink(pages.get());
  return pages;
}

int reportpagesend(exports::FormPages& pages) {
  rptpagesink(nullptr);
  return pages.finish() ? 1 : 0;
}

int reportticklers(const exports::OutputForm& form, const ReportAnswers& answers, const exports::ByteSink& out,
                   FormChoice choice) {
  const bool wall = choice.layout == exports::FormLayout::wall;
  const exports::TicklersRenderer render = wall ? form.wallrender : form.ticklers;
  if (render == nullptr) {
    errno = EINVAL;
    return 0;
  }
  return render(forminput(form, answers, std::move(choice)), out) ? 1 : 0;
}
