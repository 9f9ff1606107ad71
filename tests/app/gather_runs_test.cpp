// The reminder walk reads its records in runs in file order: many reminders
// written in shuffled order, with reminders of another month among them
// singly (gaps a run goes over) and in blocks (gaps that end a run), still
// come in key order, each with its own contact's texts.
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

}  // namespace
