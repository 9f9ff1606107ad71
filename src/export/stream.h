// A printer stream read the way a printer puts it on paper: pages of lines
// of code page 437 characters, with the printer's control bytes either
// interpreted (form feed, carriage return, line feed, backspace, tab) or
// dropped (set-up and reset strings, mode switches).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/pagesink.h"

namespace exports {

// One printed page: its lines, trailing blanks removed.
using PrintedPage = std::vector<std::string>;

// Pages end at a form feed, or after `pagelen` lines when `pagelen` > 0 (a
// stream without form feeds). A page holding nothing but control bytes is
// no page at all.
std::vector<PrintedPage> streampages(std::string_view stream, int pagelen);
// Those pages handed to a sink, as the report channel hands it its own.
void streamtosink(std::string_view stream, int pagelen, PageSink& sink);

}  // namespace exports
