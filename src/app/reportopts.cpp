/*
 * Keeps the report's three option switches as plain globals, all zero at program start.
 */
#include "app/reportopts.h"

std::int16_t optcompany = 0;
std::int16_t optcalendar = 0;
std::int16_t optdetails = 0;

void reportoptsreset() {
  optcompany = 0;
  optcalendar = 0;
  optdetails = 0;
}
