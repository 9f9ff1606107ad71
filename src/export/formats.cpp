#include "export/formats.h"

#include <cerrno>

#include "export/pdf.h"
#include "export/text.h"
#include "export/wallgrid.h"
#include "export/wallhtml.h"
#include "export/wallpdf.h"

namespace exports {
namespace {

std::unique_ptr<FormPages> renderutf8(const FormInput&, ByteSink out) { return utf8pages(std::move(out)); }

std::unique_ptr<FormPages> renderpdf(const FormInput& in, ByteSink out) {
  return pdfpages(reportpdflayout(in.margin, in.pagelen, in.paper, in.title), std::move(out));
}

bool rendercalendar(const FormInput& in, const ByteSink& out) { return icswrite(in.events, in.tzid, in.stamp, out); }

bool renderwallpdf(const FormInput& in, const ByteSink& out) {
  const std::string bytes = wallpdf(in.wall, WallPage{in.paper, in.portrait}).bytes;
  if (!bytes.empty()) return out(bytes);
  errno = EINVAL;  // no month, or cairo failed
  return false;
}

bool renderwallhtml(const FormInput& in, const ByteSink& out) { return out(wallhtml(in.wall)); }

bool renderwallgrid(const FormInput& in, const ByteSink& out) { return out(wallgrid(in.wall, in.width)); }

constexpr OutputForm forms[] = {
    {"text", "the capture file's bytes, unchanged", FormSource::stream, nullptr, nullptr, "", nullptr},
    {"utf8", "the same text as UTF-8, no printer strings", FormSource::pages, renderutf8, nullptr,
     "a box-drawn month grid, --width wide", renderwallgrid},
    {"pdf", "a PDF document, a page per printer page", FormSource::pages, renderpdf, nullptr,
     "a month a page, agenda pages after", renderwallpdf},
    {"ics", "the gathered ticklers as iCalendar events", FormSource::ticklers, nullptr, rendercalendar, "", nullptr},
    {"html", "a web page: a table a month (--layout wall)", FormSource::wall, nullptr, nullptr,
     "a web page, a table a month", renderwallhtml},
};

}  // namespace

std::span<const OutputForm> outputforms() { return forms; }

const OutputForm& defaultform() { return forms[0]; }

FormSource formsource(const OutputForm& form, FormLayout layout) {
  return layout == FormLayout::wall ? FormSource::wall : form.source;
}

bool formin(const OutputForm& form, FormLayout layout) {
  if (layout == FormLayout::wall) return form.wallrender != nullptr;
  return form.source != FormSource::wall;
}

const OutputForm* outputform(std::string_view name) {
  for (const OutputForm& f : forms)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace exports
