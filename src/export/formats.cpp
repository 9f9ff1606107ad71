/*
 * Wraps each output form's renderer in one common signature and lists them in a constant table,
 * which the lookups at the end read. A caller takes an entry by name or by default, fills a
 * FormInput and calls the entry's render, which replaces whatever `out` held. Only the PDF
 * renderer can report failure.
 */
#include "export/formats.h"

#include <cerrno>

#include "export/pdf.h"
#include "export/text.h"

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

// defaultform() takes the entry at index 0, so the printer stream has to stay first.
constexpr OutputForm forms[] = {
    {"text", "the capture file's bytes, unchanged", FormSource::stream, rendertext},
    {"utf8", "the same text as UTF-8, no printer strings", FormSource::stream, renderutf8},
    {"pdf", "a PDF document, a page per printer page", FormSource::stream, renderpdf},
    {"ics", "the gathered ticklers as iCalendar events", FormSource::ticklers, rendercalendar},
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
