#include "export/formats.h"

#include "export/pdf.h"
#include "export/text.h"

namespace exports {
namespace {

std::unique_ptr<FormPages> renderutf8(const FormInput&, ByteSink out) { return utf8pages(std::move(out)); }

std::unique_ptr<FormPages> renderpdf(const FormInput& in, ByteSink out) {
  return pdfpages(reportpdflayout(in.margin, in.pagelen, in.paper, in.title), std::move(out));
}

bool rendercalendar(const FormInput& in, const ByteSink& out) { return icswrite(in.events, in.tzid, in.stamp, out); }

constexpr OutputForm forms[] = {
    {"text", "the capture file's bytes, unchanged", FormSource::stream, nullptr, nullptr},
    {"utf8", "the same text as UTF-8, no printer strings", FormSource::pages, renderutf8, nullptr},
    {"pdf", "a PDF document, a page per printer page", FormSource::pages, renderpdf, nullptr},
    {"ics", "the gathered ticklers as iCalendar events", FormSource::ticklers, nullptr, rendercalendar},
};

}  // namespace

std::span<const OutputForm> outputforms() { return forms; }

const OutputForm& defaultform() { return forms[0]; }

const OutputForm* outputform(std::string_view name) {
  for (const OutputForm& f : forms)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace exports
