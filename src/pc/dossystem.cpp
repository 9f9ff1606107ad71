// The DOS system switches the program asks about.
#include "pc/dosfile.h"

namespace pc {
namespace {

bool breakon = false;  // DOS starts with BREAK=OFF

}  // namespace

bool dosgetbreak() { return breakon; }
void dossetbreak(bool on) { breakon = on; }

// DOS 6.22: country information and every file service are there.
std::uint16_t dosversion() { return 0x0616; }

}  // namespace pc
