/*
 * Turns errno into a message, using the static buffer only for codes without fixed text.
 */
#include "ui/errtext.h"

#include <cerrno>
#include <cstdio>

const char* errtext() {
  static char buf[24];
  switch (errno) {
    case 0: return "OK";
    case -41: return "invalid date";
    case -1: return "out of disk space";
    default:
      std::snprintf(buf, sizeof buf, "error %d", errno);
      return buf;
  }
}
