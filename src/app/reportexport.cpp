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

exports::FormInput forminput(const exports::OutputForm& form, std::string_view capture, const ReportAnswers& answers,
                             FormChoice choice) {
  exports::FormInput in;
  switch (exports::formsource(form, choice.layout)) {
    case exports::FormSource::ticklers: in.events = ticklerevents(tickhead); break;
    case exports::FormSource::wall: in.wall = std::move(choice.wall); break;
    case exports::FormSource::stream: in.stream = capture; break;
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

int reportrender(const exports::OutputForm& form, std::string_view capture, const ReportAnswers& answers,
                 std::string& out, FormChoice choice) {
  const exports::FormRenderer render = exports::formrenderer(form, choice.layout);
  if (render == nullptr) {
    errno = EINVAL;
    return 0;
  }
  return render(forminput(form, capture, answers, std::move(choice)), out) ? 1 : 0;
}
