#include "app/contactrecord.h"

#include <cstdio>
#include <new>
#include <string>

#include "base/lebytes.h"

namespace {

// An address line counts as blank when its first ten characters (or fewer,
// up to its end or a line feed) are all blanks.
bool blankline(std::string_view s) {
  for (std::size_t i = 0; i < s.size() && i < 10 && s[i] != '\n'; ++i)
    if (s[i] != ' ') return false;
  return true;
}

// City, state and zip on one line into `out`; with all of them blank there
// is no line at all, not a lone comma.
template <std::size_t N>
void cityline(char (&out)[N], const std::uint8_t* crbuf) {
  const std::string_view city = text(crbuf, cr::city), state = text(crbuf, cr::state), zip = text(crbuf, cr::zip);
  if (!(blankline(city) && blankline(state) && blankline(zip)))
    std::snprintf(out, N, "%s, %s %s", std::string(city).c_str(), std::string(state).c_str(),
                  std::string(zip).c_str());
}

// The contact's name: the company of a record with no person, else the two
// name fields.
std::string contactname(const std::uint8_t* crbuf) {
  const std::string_view crname = text(crbuf, cr::name);
  if (!crname.empty() && crname[0] == '-') return std::string(text(crbuf, cr::company));
  return std::string(text(crbuf, cr::name2)) + " " + std::string(crname);
}

}  // namespace

void contactentry(tickler& e, const std::uint8_t* crbuf, const std::uint8_t* slot) {
  e.when = le::get32(slot + tk::when);
  const std::string_view company = text(crbuf, cr::company);
  const std::string_view crname = text(crbuf, cr::name);
  if (!crname.empty() && crname[0] == '-')
    padded(e.name, company);
  else
    padded(e.name, crname, text(crbuf, cr::name2));
  padded(e.company, company);
  copied(e.note1, text(slot, tk::note1));
  padded(e.note2, text(slot, tk::note2));
  e.status = slot[tk::status];
}

// The whole texts, when one of them is longer than the entry's own field:
// most contacts need none, and a list of a million ticklers stays small.
bool buildcontactwhole(tkcontactwhole& whole, const std::uint8_t* crbuf) {
  whole = tkcontactwhole{};
  copied(whole.name, contactname(crbuf));
  copied(whole.company, text(crbuf, cr::company));
  cityline(whole.cityline, crbuf);
  return std::strlen(whole.name) >= sizeof tickler::name || std::strlen(whole.company) >= sizeof tickler::company ||
         std::strlen(whole.cityline) >= sizeof tkdetails::cityline;
}

bool buildnotewhole(char (&note2)[sizeof tkwhole::note2], const std::uint8_t* slot) {
  copied(note2, text(slot, tk::note2));
  return std::strlen(note2) >= sizeof tickler::note2;
}

void builddetails(tkdetails& d, const std::uint8_t* crbuf) {
  d = tkdetails{};
  const std::string_view a1 = text(crbuf, cr::addr1), a2 = text(crbuf, cr::addr2);
  if (!blankline(a1)) copied(d.addr1, a1);
  if (!blankline(a2)) copied(d.addr2, a2);
  // The three parts can outgrow the line; it is cut at 50 characters.
  cityline(d.cityline, crbuf);
  copied(d.phone1, text(crbuf, cr::phone1));
  copied(d.phone2, text(crbuf, cr::phone2));
  copied(d.phone3, text(crbuf, cr::phone3));
}
