// The report as text for today's editors and mail: code page 437 decoded
// to UTF-8 (codes 1..31 and 127 as the PC's pictures), a line feed after
// every line the report ended, a form feed between pages; blanks at the end
// of a line and empty lines at the end of a page are left out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "export/pagesink.h"

namespace exports {

// CP437 bytes as UTF-8 (for texts taken from the databases).
std::string cp437text(std::string_view bytes);
// The text, written to `out` as the pages come.
std::unique_ptr<FormPages> utf8pages(ByteSink out);
// The text of a printer stream read as paper (stream.h).
std::string streamutf8(std::string_view stream, int pagelen);

}  // namespace exports
