/*
 * Holds the shared input results; fieldreset leaves fieldexit and helptopic as they were.
 */
#include "term/inputstate.h"

char fieldbuf[81];
char fieldexit;
std::int16_t fieldchoice;
std::int16_t fieldentered;
std::uint8_t escapeflag;
const char* helptopic;

void fieldreset() {
  fieldbuf[0] = '\0';
  fieldentered = 0;
  fieldchoice = 0;
  escapeflag = 0;
}
