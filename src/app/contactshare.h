// What the ticklers of one contact share as they are gathered.
#pragma once

#include <cstdint>

#include "app/gather.h"

// What the ticklers of the contact last read share: records are read in
// file order, so a contact's ticklers come one after another and take one
// copy of its details and whole texts, which the pool gives back with the
// entries. Each is built when first needed.
struct SharedContact {
  std::uint32_t file = 0;
  std::uint32_t recno = 0;
  bool wholebuilt = false;
  bool wholelong = false;  // a text of the contact outgrows the entry's field
  tkcontactwhole whole;
  tkdetails* details = nullptr;
  tkcontactwhole* keptwhole = nullptr;
};

// The contact of the data file's record is the one shared from now on.
void sharecontact(SharedContact& shared, std::uint32_t file, std::uint32_t recno);
// The contact's details, built from its record at the first of its
// ticklers; without memory for them, none.
tkdetails* contactdetails(SharedContact& shared, const std::uint8_t* crbuf);
// The tickler's whole texts when one of them outgrows the entry's field,
// with the contact's part shared; without memory for them, none (the event
// carries the report's texts).
tkwhole* contactwhole(SharedContact& shared, const std::uint8_t* crbuf, const std::uint8_t* slot);
