/*
 * Collects what an output form needs from the page header, the locale, the clock and the report
 * itself, then hands it to the form's own render function.
 */
#include "app/reportexport.h"

#include <ctime>

#include "app/gather.h"
#include "app/header.h"
#include "app/jobtitle.h"
#include "app/ticklerevents.h"
#include "export/ics.h"
#include "export/paper.h"

exports::FormInput forminput(const exports::OutputForm& form, std::string_view capture, const ReportAnswers& answers) {
  exports::FormInput in;
  if (form.source == exports::FormSource::ticklers) in.events = ticklerevents(tickhead);
  else in.stream = capture;
  in.margin = hdrrec.leftmargin();
  in.pagelen = hdrrec.pagelen();
  in.paper = exports::paperlocale();
  in.title = reporttitle(answers);
  in.tzid = exports::localzone();
  in.stamp = std::time(nullptr);
  return in;
}

int reportrender(const exports::OutputForm& form, std::string_view capture, const ReportAnswers& answers,
                 std::string& out) {
  // A form made from ticklers draws them from the list during this call, so the list must not be
  // freed before it returns.
  return form.render(forminput(form, capture, answers), out) ? 1 : 0;
}
