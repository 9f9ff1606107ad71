/*
 * Caches one contact's details and whole texts across its ticklers; sharecontact must run first,
 * as the other two never check which record crbuf holds.
 */
#include "app/contactshare.h"

#include "app/contactrecord.h"
#include "app/tickpool.h"

void sharecontact(SharedContact& shared, std::uint32_t file, std::uint32_t recno) {
  if (shared.file == file && shared.recno == recno) return;
  shared.file = file;
  shared.recno = recno;
  shared.wholebuilt = false;
  // Only forgotten, not freed: entries built earlier may still point to them.
  shared.details = nullptr;
  shared.keptwhole = nullptr;
}

tkdetails* contactdetails(SharedContact& shared, const std::uint8_t* crbuf) {
  if (!shared.details && (shared.details = tickpoolnew<tkdetails>())) builddetails(*shared.details, crbuf);
  return shared.details;
}

tkwhole* contactwhole(SharedContact& shared, const std::uint8_t* crbuf, const std::uint8_t* slot) {
  if (!shared.wholebuilt) shared.wholelong = buildcontactwhole(shared.whole, crbuf), shared.wholebuilt = true;
  tkwhole whole{};
  // The note is tested first because the call also fills note2, which a long contact text would
  // otherwise skip.
  if (!buildnotewhole(whole.note2, slot) && !shared.wholelong) return nullptr;
  if (!shared.keptwhole && (shared.keptwhole = tickpoolnew<tkcontactwhole>())) *shared.keptwhole = shared.whole;
  if (!shared.keptwhole) return nullptr;
  whole.contact = shared.keptwhole;
  tkwhole* kept = tickpoolnew<tkwhole>();
  if (kept) *kept = whole;
  return kept;
}
