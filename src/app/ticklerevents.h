// The gathered ticklers as calendar events, for the iCalendar export.
#pragma once

#include <vector>

#include "app/gather.h"
#include "export/ics.h"

// One event per tickler of the list from `head`: the summary the contact's
// name and notes, the description the done state first, then company,
// address and phones where the tickler carries its details; categories the
// done state and the database; the UID names the database, the contact
// record and the tickler slot, so that a later export of the same tickler
// updates it.
std::vector<exports::CalEvent> ticklerevents(const tickler* head);
