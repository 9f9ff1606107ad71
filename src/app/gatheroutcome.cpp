/*
 * Folds the outcomes of several gatherings into one and joins their error lines into a single
 * text.
 */
#include "app/gather.h"

#include <algorithm>
#include <string>

std::string GatherOutcome::faults() const {
  std::string text;
  for (const std::string& e : errors) text += (text.empty() ? "" : "; ") + e;
  return text;
}

void GatherOutcome::add(const GatherOutcome& more) {
  // A second fatal outcome changes neither field, though its error lines are still merged below.
  if (status != GatherStatus::fatal && more.status == GatherStatus::fatal) {
    status = GatherStatus::fatal;
    fatal = more.fatal;
  }
  damaged = damaged || more.damaged;
  unreadable += more.unreadable;
  for (const std::string& e : more.errors)
    if (std::find(errors.begin(), errors.end(), e) == errors.end()) errors.push_back(e);
}
