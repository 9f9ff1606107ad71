#include "export/formats.h"

#include <cerrno>

#include "export/pdf.h"
#include "export/text.h"
#include "export/wallgrid.h"
#include "export/wallhtml.h"
#include "export/wallpdf.h"

namespace exports {
namespace {

bool rendertext(const FormInput& in, std::string& out) {
  out = in.stream;
  return true;
}

bool renderutf8(const FormInput& in, std::string& out) {
  out = streamutf8(in.stream, in.pagelen);
  return true;
}

bool renderpdf(const FormInput& in, std::string& out) {
  out = streampdf(in.stream, reportpdflayout(in.margin, in.pagelen, in.paper, in.title)).bytes;
  if (!out.empty()) return true;
  errno = EINVAL;  // nothing printed, or cairo failed
  return false;
}

bool rendercalendar(const FormInput& in, std::string& out) {
  out = icstext(in.events, in.tzid, in.stamp);
  return true;
}

bool renderwallpdf(const FormInput& in, std::string& out) {
  out = wallpdf(in.wall, WallPage{in.paper, in.portrait}).bytes;
  if (!out.empty()) return true;
  errno = EINVAL;  // no month, or cairo failed
  return false;
}

bool renderwallhtml(const FormInput& in, std::string& out) {
  out = wallhtml(in.wall);
  return true;
}

bool renderwallgrid(const FormInput& in, std::string& out) {
  out = wallgrid(in.wall, in.width);
  return true;
}

constexpr OutputForm forms[] = {
    {"text", "the capture file's bytes, unchanged", FormSource::stream, rendertext, "", nullptr},
    {"utf8", "the same text as UTF-8, no printer strings", FormSource::stream, renderutf8,
     "a box-drawn month grid, --width wide", renderwallgrid},
    {"pdf", "a PDF document, a page per printer page", FormSource::stream, renderpdf,
     "a month a page, agenda pages after", renderwallpdf},
    {"ics", "the gathered ticklers as iCalendar events", FormSource::ticklers, rendercalendar, "", nullptr},
    {"html", "a web page: a table a month (--layout wall)", FormSource::wall, nullptr,
     "a web page, a table a month", renderwallhtml},
};

}  // namespace

std::span<const OutputForm> outputforms() { return forms; }

const OutputForm& defaultform() { return forms[0]; }

FormSource formsource(const OutputForm& form, FormLayout layout) {
  return layout == FormLayout::wall ? FormSource::wall : form.source;
}

FormRenderer formrenderer(const OutputForm& form, FormLayout layout) {
  return layout == FormLayout::wall ? form.wallrender : form.render;
}

const OutputForm* outputform(std::string_view name) {
  for (const OutputForm& f : forms)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace exports
