// The reminder walk reads its records in runs in file order: many reminders
// written in shuffled order, with reminders of another month among them
// singly (gaps a run goes over) and in blocks (gaps that end a run), still
// come in key order, each with its own contact's texts and details.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/gather.h"
#include "tickler_fixture.h"

using namespace tkfix;

namespace {

class GatherRuns : public TicklerTest {};

TEST_F(GatherRuns, ShuffledRemindersComeInKeyOrderWithTheirOwnRecords) {
  constexpr int count = 3000;  // runs of 1024 records and more
  std::vector<Contact> contacts;
  std::vector<Reminder> rems;
  std::vector<std::string> expected;
  std::mt19937 random(7);
  for (int k = 0; k < count; ++k) {
    // Each contact's minute makes its stamp its own, so the order is known.
    const TimeStamp when = stamp(static_cast<DaySerial>(mar1 + k % 31), 8 + k / 600 % 10, k % 60);
    const std::string note = std::to_string(k);
    contacts.push_back(Contact().person("P", "N" + note).slot(0, when, note, "", 2));
    rems.push_back({when, static_cast<std::uint32_t>(k + 2), 0, "ALPHA"});
  }
  std::shuffle(rems.begin(), rems.end(), random);
  // Reminders of April between them in the file: one after every seventh,
  // and a block of forty in the middle.
  std::vector<Reminder> file;
  for (int k = 0; k < count; ++k) {
    file.push_back(rems[static_cast<std::size_t>(k)]);
    if (k % 7 == 0) file.push_back({stamp(mar1 + 40, 9), 2, 0, "ALPHA"});
    if (k == count / 2)
      for (int b = 0; b < 40; ++b) file.push_back({stamp(mar1 + 41, 9), 2, 0, "ALPHA"});
  }
  std::sort(rems.begin(), rems.end(), [](const Reminder& a, const Reminder& b) { return a.when < b.when; });
  for (const Reminder& r : rems) expected.push_back(std::to_string(r.recno - 2));
  writedb("ALPHA", contacts);
  writereminders(file);
  selectall({"ALPHA"});
  const GatherOutcome outcome = gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_TRUE(outcome.errors.empty());
  ASSERT_EQ(tickcount, static_cast<std::uint32_t>(count));
  std::vector<std::string> notes;
  for (const tickler* e = tickhead; e; e = e->next) {
    std::string note(e->note1);
    note.erase(note.find_last_not_of(' ') + 1);
    notes.push_back(note);
    EXPECT_EQ(std::string(e->name).substr(0, 2 + note.size() + 1), "P N" + note) << note;
  }
  EXPECT_EQ(notes, expected);
}

// A contact's ticklers share one copy of its address and phones; each
// tickler still shows its own contact's, also where another data file holds
// a contact at the same record number.
TEST_F(GatherRuns, TicklersOfOneContactShareItsDetailsAndNoOneElses) {
  answers.details = true;
  const DaySerial d = mar1 + 2;
  writedb("ALPHA", {Contact().person("Ann", "Lee").set(160, "1 Ann Road").set(291, "555-0001")
                        .slot(0, stamp(d, 9), "ann0", "", 2).slot(3, stamp(d + 5, 9), "ann3", "", 2),
                    Contact().person("Bob", "Roe").set(160, "2 Bob Lane").slot(1, stamp(d + 1, 9), "bob1", "", 2)});
  writedb("BETA", {Contact().person("Dora", "Kay").set(160, "4 Dora Way").slot(0, stamp(d + 2, 9), "dora0", "", 2)});
  writereminders({{stamp(d, 9), 2, 0, "ALPHA"}, {stamp(d + 1, 9), 3, 1, "ALPHA"},
                  {stamp(d + 2, 9), 2, 0, "BETA"}, {stamp(d + 5, 9), 2, 3, "ALPHA"}});
  selectall({"ALPHA", "BETA"});
  gather();
  ASSERT_EQ(tickcount, 4u);
  std::vector<std::string> shown;
  std::vector<const tkdetails*> details;
  for (const tickler* e = tickhead; e; e = e->next) {
    ASSERT_NE(e->details, nullptr);
    shown.push_back(std::string(e->note1) + "|" + e->details->addr1 + "|" + e->details->phone1);
    details.push_back(e->details);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"ann0|1 Ann Road|555-0001", "bob1|2 Bob Lane|", "dora0|4 Dora Way|",
                                             "ann3|1 Ann Road|555-0001"}));
  EXPECT_EQ(details[0], details[3]) << "one copy for Ann's two ticklers";
  EXPECT_NE(details[0], details[2]) << "record 2 of another file is another contact";
}

// Whole texts: the contact's part is shared by its ticklers, the second note
// is each tickler's own, and a tickler whose texts all fit keeps none.
TEST_F(GatherRuns, WholeTextsShareTheContactsPartOnly) {
  answers.wholetexts = true;
  const DaySerial d = mar1 + 2;
  const std::string longname(40, 'L'), longnote(30, 'n');
  writedb("ALPHA", {Contact().person(longname, "Ann").slot(0, stamp(d, 9), "ann0", "short", 2)
                        .slot(1, stamp(d + 1, 9), "ann1", longnote, 2),
                    Contact().person("Bob", "Roe").slot(0, stamp(d + 2, 9), "bob0", "short", 2)
                        .slot(1, stamp(d + 3, 9), "bob1", longnote, 2)});
  writereminders({{stamp(d, 9), 2, 0, "ALPHA"}, {stamp(d + 1, 9), 2, 1, "ALPHA"},
                  {stamp(d + 2, 9), 3, 0, "ALPHA"}, {stamp(d + 3, 9), 3, 1, "ALPHA"}});
  selectall({"ALPHA"});
  gather();
  ASSERT_EQ(tickcount, 4u);
  std::vector<const tickler*> e;
  for (const tickler* t = tickhead; t; t = t->next) e.push_back(t);
  ASSERT_NE(e[0]->whole, nullptr);
  ASSERT_NE(e[1]->whole, nullptr);
  EXPECT_EQ(e[0]->whole->contact, e[1]->whole->contact) << "one copy of Ann's texts";
  EXPECT_EQ(std::string(e[0]->whole->contact->name), longname + " Ann");
  EXPECT_STREQ(e[0]->whole->note2, "short");
  EXPECT_EQ(std::string(e[1]->whole->note2), longnote);
  EXPECT_EQ(e[2]->whole, nullptr) << "Bob's texts and the short note fit the entry";
  ASSERT_NE(e[3]->whole, nullptr);
  EXPECT_STREQ(e[3]->whole->contact->name, "Bob Roe");
  EXPECT_EQ(std::string(e[3]->whole->note2), longnote);
}

}  // namespace
