/*
 * Turns the gathered tickler list into calendar events, each built only when the consumer asks for
 * the next. Text fields lose their outer blanks and are converted from code page 437 before they
 * are joined. The list is walked in place, not copied, so its entries must stay alive until the
 * last event is drawn.
 */
#include "app/ticklerevents.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/tickahead.h"
#include "dates/serial.h"
#include "dates/timestamp.h"
#include "export/text.h"

namespace {

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

std::string utf8(std::string_view cp437) { return exports::cp437text(trimmed(cp437)); }

std::string donestate(std::uint8_t status) {
  switch (status) {
    case 1: return "Done: YES";
    case 2: return "Done: NO";
    case 3: return "Done: N/A";
    default: return "Done: ?";  // a status the contact manager does not write
  }
}

void addline(std::string& text, std::string_view cp437) {
  const std::string line = utf8(cp437);
  if (!line.empty()) text += "\n" + line;
}

std::string summary(const tickler& t) {
  // Texts under whole are preferred to the entry's own. The dash appears only between a name and
  // notes: "A", "call" and "back" give "A - call back".
  std::string text = utf8(t.whole ? t.whole->contact->name : t.name);
  std::string notes = utf8(t.note1);
  const std::string note2 = utf8(t.whole ? t.whole->note2 : t.note2);
  if (!notes.empty() && !note2.empty()) notes += ' ';
  notes += note2;
  if (!notes.empty()) text += (text.empty() ? "" : " - ") + notes;
  return text;
}

std::string description(const tickler& t) {
  std::string text = donestate(t.status);
  // Without details the description is the done state alone; the company is left out too.
  if (t.details == nullptr) return text;
  addline(text, t.whole ? t.whole->contact->company : t.company);
  const tkdetails& d = *t.details;
  for (const char* line : {d.addr1, d.addr2, t.whole ? t.whole->contact->cityline : d.cityline}) addline(text, line);
  std::string phones;
  for (const char* phone : {d.phone1, d.phone2, d.phone3}) {
    const std::string p = utf8(phone);
    // An empty phone is skipped before the separator is added, so it leaves no gap.
    if (p.empty()) continue;
    if (!phones.empty()) phones += "   ";
    phones += p;
  }
  if (!phones.empty()) text += "\n" + phones;
  return text;
}

// Zero in the low 16 bits counts as no time: 0x12340000 is untimed, 0x12340001 timed.
bool timed(const tickler& t) { return (t.when & 0xFFFFu) != 0; }

exports::CalEvent event(const tickler& t, const std::string& place) {
  exports::CalEvent e;
  const std::string db = trimmed(t.db);
  // Neither the stamp nor the notes go into the UID, so a tickler moved to another day or reworded
  // keeps it.
  e.uid = db + "-" + std::to_string(t.recno) + "-" + std::to_string(t.slot) + "-" + place + "@calgen.quillmate";
  e.summary = summary(t);
  e.description = description(t);
  e.categories = {donestate(t.status), utf8(db)};
  DateParts parts;
  datsplit(timday(t.when), parts);
  e.year = parts.year + 1900;
  e.month = parts.month;
  e.day = parts.day;
  const std::uint32_t secs = timsecs(t.when);
  e.timed = timed(t);
  // For example, 49530 seconds give 13:45:30.
  e.hour = static_cast<int>(secs / 3600);
  e.minute = static_cast<int>(secs / 60 % 60);
  e.second = static_cast<int>(secs % 60);
  return e;
}

}  // namespace

exports::EventSource ticklerevents(const tickler* head, const std::string& place) {
  exports::EventSource events;
  // Stops at the first timed tickler, so anytimed is settled before any event is drawn.
  for (const tickler* t = head; t != nullptr && !events.anytimed; t = t->next) events.anytimed = timed(*t);
  // The lambda keeps its own place in the list between calls; ahead starts at the same head and
  // must step once per event to keep its distance.
  events.next = [at = head, ahead = TickAhead(head), place](exports::CalEvent& e) mutable {
    if (at == nullptr) return false;
    e = event(*at, place);
    at = at->next;
    ahead.step();
    return true;
  };
  return events;
}

std::string placekey(const std::string& directory) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::canonical(directory, ec);
  // canonical fails for a directory that does not exist; the fallback tidies the path as text and
  // leaves symbolic links unresolved.
  if (ec) path = std::filesystem::absolute(directory, ec).lexically_normal();
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : path.string()) {
    // The cast keeps bytes above 127 from being sign-extended over the hash's upper bits.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}
