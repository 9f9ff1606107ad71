/*
 * Asks for a number in a field sized from its bounds until the answer is usable. Each round puts
 * the output position back, reads the field, parses the text and checks the bounds; a failure
 * prints a complaint and starts the next round. An empty entry or a choice's letter leaves the
 * loop before anything is parsed.
 */
#include "ui/numentry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "term/attrs.h"
#include "term/output.h"
#include "ui/fieldedit.h"
#include "ui/numbers.h"
#include "ui/numpicture.h"
#include "ui/prompts.h"

std::int32_t numvalue = 0;

void numentryreset() { numvalue = 0; }

namespace {

// The bounds are measured as bare units: 0 to 9999 with "10v2" gives 4, plus 1 for the point and 1
// for the end marker, so 6.
int fieldwidth(const char* picture, std::int32_t minimum, std::int32_t maximum) {
  const auto len = [](std::int32_t v) { return static_cast<int>(std::strlen(numfmt("", v))); };
  int width = std::max(len(minimum), len(maximum));
  if (picture && std::strpbrk(picture, "v.")) ++width;  // room for the decimal point
  if (width >= 2) ++width;                              // the end marker
  return width;
}

const char* unpadded(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

void complain(const char* picture, std::int32_t minimum, std::int32_t maximum,
              const char* choices) {
  const std::uint8_t attr = ttyattr(11);
  badentry(attr, "Enter ");
  std::string letters(2 * std::string(choices ? choices : "").size() + 1, '\0');
  choiceletters(choices, letters.data());
  if (letters[0]) ttyprintf(attr, "%s or ", letters.c_str());
  // numfmt reuses one static buffer, so each bound is printed before the next is formatted.
  ttyputs(attr, unpadded(numfmt(picture, minimum)));
  ttyputs(attr, " to ");
  ttyputs(attr, unpadded(numfmt(picture, maximum)));
  if (detail::numpicture(picture).mark == 'v') ttyputs(attr, " (dot optional)");
}

}  // namespace

std::int16_t numentry(const char* picture, std::int32_t minimum, std::int32_t maximum,
                      const char* exits, const char* choices, const char* topic) {
  const TtyPos where = ttygetpos();
  const int width = fieldwidth(picture, minimum, maximum);
  for (;;) {
    ttysetpos(where);
    fieldhere(nullptr, width, exits, choices, topic);
    if (fieldentered == 0 || fieldchoice != 0) return fieldentered;
    const std::int32_t value = numparse(picture, fieldbuf);
    numvalue = value;
    // A parse error also yields 0, which may lie within the bounds, so errno is tested too.
    if (errno == 0 && minimum <= value && value <= maximum) return fieldentered;
    complain(picture, minimum, maximum, choices);
  }
}
