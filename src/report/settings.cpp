/*
 * Holds the report settings with their start-up values, which rptsettingsreset repeats and must
 * keep matching.
 */
#include "report/settings.h"

#include <cstring>

std::uint8_t prnportno = 0;
char prnsetup[31] = "";
char prnresetstr[31] = "";
std::int16_t rptmargin = 0;
char rptlineend[5] = "\n";
std::uint8_t tallreports = 0;

void rptsettingsreset() {
  prnportno = 0;
  prnsetup[0] = '\0';
  prnresetstr[0] = '\0';
  rptmargin = 0;
  std::strcpy(rptlineend, "\n");
  tallreports = 0;
}
