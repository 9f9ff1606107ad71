// The gathered ticklers as calendar events, for the iCalendar export.
#pragma once

#include <string>

#include "app/gather.h"
#include "export/ics.h"

// One event per tickler of the list from `head`, one at a time: the summary
// the contact's name and notes, the description the done state first, then
// company, address and phones where the tickler carries its details, each
// text whole where gathering kept it so; categories the done state and the
// database. The UID names the database, the contact record, the tickler
// slot and `place` (placekey of the directory), so that a later export of
// the same tickler updates it and no other directory's tickler shares it.
exports::EventSource ticklerevents(const tickler* head, const std::string& place);
// The directory's mark in the UIDs: 16 hex digits of the FNV-1a 64-bit hash
// of its absolute path, symbolic links resolved.
std::string placekey(const std::string& directory);
