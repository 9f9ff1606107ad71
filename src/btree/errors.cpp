/*
 * Keeps one report for the whole program: btBegin or btName sets the operation's name, and btFail
 * later joins it to a detail.
 */
#include "btree/errors.h"

#include <cstdio>

namespace {

struct Report {
  // Only the pointer is kept, so the string must outlive every later btFail.
  const char* name = "";
  char text[81] = {};
  std::int16_t status = 0;
  BtFatal fatal;
};

Report report;

}  // namespace

void btBegin(const char* name) {
  report.name = name;
  report.text[0] = '\0';
}

void btName(const char* name) { report.name = name; }

int btFail(int result, const char* detail) {
  // Cuts longer text to 80 characters plus the final zero.
  std::snprintf(report.text, sizeof report.text, "%s: %s", report.name, detail);
  return result;
}

const char* btErrText() { return report.text; }

BtFatal btFatal() { return report.fatal; }

void btSetFatal(BtFatal fatal) { report.fatal = fatal; }

std::int16_t btStatus() { return report.status; }

void btSetStatus(std::int16_t status) { report.status = status; }

void btErrorsReset() { report = Report{}; }
