// The report written as a file in each of its forms: one call per format,
// each taking the printer stream (or the events) and the file's path.
// 1 written, 0 not (errno says why; a stream with nothing printed makes no
// PDF and sets EINVAL).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/ics.h"
#include "export/pdf.h"

namespace exports {

// The printer stream, byte for byte.
int exporttext(std::string_view stream, const std::string& path);
int exportutf8(std::string_view stream, int pagelen, const std::string& path);
int exportpdf(std::string_view stream, const PdfLayout& layout, const std::string& path);
// Times in the local zone, stamped now.
int exportics(const std::vector<CalEvent>& events, const std::string& path);

// Replaces the file with the bytes: 1 written, 0 not.
int writefile(const std::string& path, std::string_view bytes);

}  // namespace exports
