#include "app/header.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/lebytes.h"
#include "pc/dosfile.h"

HeaderRecord hdrrec;

std::uint16_t HeaderRecord::magic() const { return le::get16(&bytes[hdroff::magic]); }
std::uint16_t HeaderRecord::mousehratio() const { return le::get16(&bytes[hdroff::mousehratio]); }
std::uint16_t HeaderRecord::mousevratio() const { return le::get16(&bytes[hdroff::mousevratio]); }

std::string_view HeaderRecord::text(std::size_t offset, std::size_t width) const {
  const char* p = reinterpret_cast<const char*>(&bytes[offset]);
  return {p, strnlen(p, width)};
}

SpecialDay HeaderRecord::specialday(int entry) const {
  const std::size_t at = hdroff::specialdays + static_cast<std::size_t>(entry) * 15;
  return {text(at, 10), le::get16(&bytes[at + 11]), le::get16(&bytes[at + 13])};
}

std::string_view HeaderRecord::specialname(DaySerial day) const {
  for (int k = 0; k < hdrspecialcount; ++k) {
    const SpecialDay sd = specialday(k);
    if (sd.sdfirst <= day && day <= sd.sdlast) return sd.sdname;
  }
  return {};
}

void hdrreset() { hdrrec.bytes.fill(0); }

namespace {

// The record is read whole when the file is long enough; a shorter file is
// accepted and the rest of the record stays zero.
long readrecord(int handle) {
  hdrrec.bytes.fill(0);
  if (pc::dosseek(handle, 0, pc::Whence::set) != 0) return -1;
  std::size_t got = 0;
  while (got < hdrsize) {
    const long n = pc::dosread(handle, &hdrrec.bytes[got], hdrsize - got);
    if (n < 0) return got ? static_cast<long>(got) : -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

int refuse(std::FILE* out, const char* format, const std::string& file) {
  std::fprintf(out, format, file.c_str());
  std::fputs("\n", out);
  std::fflush(out);
  return -1;
}

}  // namespace

int hdrload(std::string_view name, std::FILE* out) {
  const std::string file = std::string(name) + ".hdr";
  // Read and write access, as the contact manager opens it; the header is
  // never written, so one on a read-only mount or share is read all the same.
  const int handle = pc::dosopenreading(file);
  if (handle < 0) {
    std::fprintf(out, "can't open %s\n", file.c_str());
    std::fflush(out);
    return -1;
  }
  const long got = readrecord(handle);
  int result = 1;
  if (got <= 0) {
    result = refuse(out, "Cannot read %s", file);
  } else if (hdrrec.magic() != hdrmagicvalue) {
    result = refuse(out, "Wrong version %s", file);
  } else {
    hdrhandon();
  }
  pc::dosclose(handle);
  return result;
}
