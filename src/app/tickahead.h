// The gathered list walked from its head with the entries ahead asked for.
#pragma once

#include "app/gather.h"

// A walk along the list that asks for the entries ahead of it: they lie in
// memory in the order their records were read, not in the list's, so each
// would otherwise be a wait for memory. `step` goes with each entry taken
// from the head; an entry is asked for well ahead, its details when the
// entry has come in.
class TickAhead {
 public:
  explicit TickAhead(const tickler* head);
  void step();

 private:
  void nextentry();
  void nextdetails();
  const tickler* entry_;
  const tickler* details_;
};
