// Device names. DOS recognises them in any directory and ignores their
// extension, so "sub\nul.txt" is the null device too.
#include "pc/dosdevice.h"

#include <array>
#include <cerrno>
#include <string>

#include "pc/dosfile.h"
#include "pc/dosname.h"

namespace pc {
namespace {

// Upper case, since dosdevicename compares upper-cased text. A printer added here must also be
// known to dosprinterport, or opening it fails with EACCES.
constexpr std::array<std::string_view, 11> devices = {
    "NUL", "PRN", "CON", "AUX", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};

// Null until dossetprinter is called; dosreset leaves it alone.
PrinterWrite printer = nullptr;

}  // namespace

std::string dosdevicename(const std::string& path) {
  std::string last = doslastpart(dospath(path));
  // The first dot ends the name: "nul .tar.gz" gives "NUL ", whose blank dospath left in place and
  // the loop below strips.
  std::string base = dosupper(last.substr(0, last.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (std::string_view name : devices)
    if (base == name) return base;
  return "";
}

int dosprinterport(std::string_view device) {
  if (device == "PRN") return 1;
  // The size test keeps device[3] in range; "LPT2" gives 2.
  if (device.size() == 4 && device.substr(0, 3) == "LPT" && device[3] >= '1' && device[3] <= '3')
    return device[3] - '0';
  return 0;
}

void dossetprinter(PrinterWrite write) { printer = write; }

long dosprinterwrite(int port, const void* buffer, std::size_t count) {
  if (!printer) {
    errno = EIO;
    return -1;
  }
  return printer(port, buffer, count);
}

}  // namespace pc
