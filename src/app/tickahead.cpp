#include "app/tickahead.h"

#include <cstddef>

namespace {

// Entries ahead of the head whose memory is asked for, and those whose
// details are.
constexpr int entriesahead = 8;
constexpr int detailsahead = 3;

// Every cache line of an object of that size.
template <std::size_t Size>
void prefetchbytes(const void* at) {
  for (std::size_t off = 0; off < Size; off += 64) __builtin_prefetch(static_cast<const char*>(at) + off);
  __builtin_prefetch(static_cast<const char*>(at) + Size - 1);
}

}  // namespace

TickAhead::TickAhead(const tickler* head) : entry_(head), details_(head) {
  for (int k = 0; k < entriesahead; ++k) nextentry();
  for (int k = 0; k < detailsahead; ++k) nextdetails();
}

void TickAhead::step() {
  nextentry();
  nextdetails();
}

void TickAhead::nextentry() {
  if (entry_ && (entry_ = entry_->next)) prefetchbytes<sizeof(tickler)>(entry_);
}

void TickAhead::nextdetails() {
  if (details_ && (details_ = details_->next) && details_->details) prefetchbytes<sizeof(tkdetails)>(details_->details);
}
