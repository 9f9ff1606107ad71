// tickler gathering over hand-made reminder and contact files: which
// reminders are taken, the order of the list, the progress line and the
// messages, and damaged files that must be refused without harm.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "app/btfatal.h"
#include "app/gather.h"
#include "btree/errors.h"
#include "btree/nodeimage.h"
#include "pc/dosfile.h"
#include "pc/faults.h"
#include "term/attrs.h"
#include "term/regions.h"
#include "tickler_fixture.h"

using namespace tkfix;

namespace {

// The tests share global state: the linked list from tickhead to ticktail with its tickcount, the
// answers, the screen, and the files in the current directory. A test first writes its contact and
// reminder files, then gathers, then looks at the list or at row 24. gather() works from the
// answers that selectall() and the test have filled in, while gatherof() takes its databases and
// its first and last day directly. The first contact of a data file is record 2, the second record
// 3, and so on.
class Gather : public TicklerTest {};

// Three rules of the order show here: an entry without a time leads its day, then the time
// decides, and at an equal time the database name does. The two entries at 9:00 therefore come out
// as ALPHA's "early" before BETA's "beta".
TEST_F(Gather, TimeOrderNoTimeFirstAndAlphaBeforeBeta) {
  const DaySerial d = mar1 + 9;
  writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(d, 14), "late", "", 2)
                        .slot(1, stamp(d, 9), "early", "", 2).slot(2, stamp(d), "untimed", "", 2)});
  writedb("BETA", {Contact().person("Bob", "Roe").slot(0, stamp(d, 9), "beta", "", 2)});
  // The reminder file is walked in key order whatever the order added.
  writereminders({{stamp(d, 9), 2, 0, "BETA"}, {stamp(d, 14), 2, 0, "ALPHA"},
                  {stamp(d, 9), 2, 1, "ALPHA"}, {stamp(d), 2, 2, "ALPHA"}});
  selectall({"BETA", "ALPHA"});  // the list order does not decide the order
  gather();
  EXPECT_EQ(tickcount, 4);
  const std::vector<std::string> want = {
      "ALPHA   |Ann Lee             |untimed", "ALPHA   |Ann Lee             |early",
      "BETA    |Bob Roe             |beta", "ALPHA   |Ann Lee             |late"};
  EXPECT_EQ(listed(), want);
  // The tail must follow the finished order too, not the entry that was written or linked first.
  EXPECT_EQ(ticktail->note1, std::string("late"));
}

// Puts entries in by hand to pin down the tie rule. They go in as c (10:00), a (9:00), b (9:00); a
// and b agree in time and database, so b, the later one, leads and the list reads b, a, c.
TEST_F(Gather, EqualWhenAndDatabaseTheLaterGatheredComesFirst) {
  tickler a{}, b{}, c{};
  // Entries hold the database name padded to eight columns, so the hand-made ones must as well.
  for (tickler* e : {&a, &b, &c}) std::snprintf(e->db, sizeof e->db, "%-8s", "ALPHA");
  a.when = b.when = stamp(mar1, 9);
  c.when = stamp(mar1, 10);
  tickinsert(&c);
  tickinsert(&a);
  tickinsert(&b);
  tickorder(3, 2026);
  EXPECT_EQ(tickhead, &b);
  EXPECT_EQ(b.next, &a);
  EXPECT_EQ(a.next, &c);
  EXPECT_EQ(ticktail, &c);
  tickhead = ticktail = nullptr;  // stack entries, not to be released
}

// The progress line is drawn for a reminder even when its contact turns out to be deleted, so row
// 24 shows number 0000 although tickcount stays 0. "Kept" has a filled slot but no reminder
// pointing to it, and is not gathered either: a contact is reached only through a reminder.
TEST_F(Gather, DeletedContactIsSkippedButShownAndCounted) {
  const DaySerial d = mar1 + 2;
  writedb("ALPHA", {Contact().person("Gone", "Away").slot(0, stamp(d, 8), "gone", "", 2).deleted(),
                    Contact().person("Kept", "Here").slot(0, stamp(d, 9), "kept", "", 2)});
  writereminders({{stamp(d, 8), 2, 0, "ALPHA", "Away, Gone", "meeting"}});
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(tickcount, 0);
  // The text takes 34 columns and the 46 blanks fill the row to 80, so nothing of a longer line
  // before it may remain.
  EXPECT_EQ(text(24), "ALPHA    0000 Away, Gone (meeting)" + std::string(46, ' '));
  EXPECT_EQ(attr(24, 1), ttyattr(11));
}

// The number on the progress line counts reminders in the range, not ticklers kept. OTHER's
// reminder uses up 0000 although that database is not selected, so the one for "alpha" shows 0001
// while tickcount is 1.
TEST_F(Gather, CounterNumbersEveryReminderOfTheRangeOtherDatabasesToo) {
  const DaySerial d = mar1 + 2;
  writedb("ALPHA", {Contact().person("Kept", "Here").slot(0, stamp(d, 9), "kept", "", 2)});
  writereminders({{stamp(mar1 - 3, 8), 2, 0, "ALPHA"},  // before the range: not numbered
                  {stamp(d, 8), 5, 0, "OTHER"},
                  {stamp(d, 9), 2, 0, "alpha", "Here, Kept", "x"}});
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(tickcount, 1) << "the database name is compared without regard to case";
  EXPECT_EQ(text(24, 1, 30), "alpha    0001 Here, Kept (x)  ");
}

// A reminder counts only if the slot it names still holds the same time. Both reminders name slot
// 3, which holds d + 1; the one for d is left over from before the move and is dropped, or the
// tickler would be listed twice.
TEST_F(Gather, StaleSlotIsIgnored) {
  const DaySerial d = mar1 + 4;
  writedb("ALPHA", {Contact().person("Ann", "Lee").slot(3, stamp(d + 1, 9), "moved", "", 2)});
  writereminders({{stamp(d, 9), 2, 3, "ALPHA"}, {stamp(d + 1, 9), 2, 3, "ALPHA"}});
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(tickcount, 1);
  EXPECT_EQ(timday(tickhead->when), d + 1);
}

TEST_F(Gather, TodayModeTakesTodayOnlyWhateverTheMonth) {
  const DaySerial now = today();  // Monday 16 March 2026
  // The answers name another month and year on purpose: if today mode used them, the list would be
  // empty.
  answers.month = 7;
  answers.year = 2025;
  // The neighbours test both ends of the one-day range. Tomorrow's has no time and so carries the
  // earliest stamp of its day, the first that a range reaching too far would let in.
  writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(now - 1, 9), "yesterday", "", 2)
                        .slot(1, stamp(now, 9), "today", "", 2).slot(2, stamp(now + 1), "tomorrow", "", 2)});
  writereminders({{stamp(now - 1, 9), 2, 0, "ALPHA"}, {stamp(now, 9), 2, 1, "ALPHA"},
                  {stamp(now + 1), 2, 2, "ALPHA"}});
  selectall({"ALPHA"});
  gather(GatherMode::today);
  ASSERT_EQ(tickcount, 1);
  EXPECT_STREQ(tickhead->note1, "today");
}

// The stamps sit close to the month's edges: 28 February 23:59 and 1 April without a time must
// stay out, 1 March without a time and 31 March 23:58 (mar1 + 30) must be in.
TEST_F(Gather, MonthModeTakesTheWholeMonthAndNothingAround) {
  writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(mar1 - 1, 23, 59), "feb", "", 2)
                        .slot(1, stamp(mar1), "first", "", 2).slot(2, stamp(mar1 + 30, 23, 58), "last", "", 2)
                        .slot(3, stamp(mar1 + 31), "april", "", 2)});
  writereminders({{stamp(mar1 - 1, 23, 59), 2, 0, "ALPHA"}, {stamp(mar1), 2, 1, "ALPHA"},
                  {stamp(mar1 + 30, 23, 58), 2, 2, "ALPHA"}, {stamp(mar1 + 31), 2, 3, "ALPHA"}});
  selectall({"ALPHA"});
  gather();
  EXPECT_EQ(listed(), (std::vector<std::string>{"ALPHA   |Ann Lee             |first",
                                                "ALPHA   |Ann Lee             |last"}));
  // Only the two reminders inside March are numbered, 0000 and 0001, so the row ends at 0001.
  // "Reminder" and "call" are the texts a Reminder carries when the test gives none.
  EXPECT_EQ(text(24, 1, 30), "ALPHA    0001 Reminder (call) ") << "the last progress line stays for the caller";
}

// Three ways to find nothing, told apart by row 24: no reminder file is an error, an empty one is
// another error, and a file whose reminders all lie before the range leaves the row blank.
TEST_F(Gather, MessagesForNoFileEmptyFileAndAllBeforeTheRange) {
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(text(24, 1, 38), "ERROR: Cannot open C.REM calendar file");
  EXPECT_EQ(attr(24, 1), ttyattr(11));

  writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(mar1 - 40, 9), "old", "", 2)});
  writereminders({});
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(text(24), "ERROR: no ticklers found" + std::string(56, ' '));

  // Blank the row first, or the error of the step before would still stand there and the check for
  // silence would fail.
  ttymessage(ttyattr(11), "");
  // The record manager is reset before its two files are removed and written anew, so that it does
  // not go on with what it knew of the old ones.
  btReset();
  std::remove("C.rem");
  std::remove("C.re0");
  writereminders({{stamp(mar1 - 40, 9), 2, 0, "ALPHA"}});
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(tickcount, 0);
  EXPECT_EQ(text(24), std::string(80, ' ')) << "all reminders before the range: no message";
}

TEST_F(Gather, StatusFilter) {
  const DaySerial d = mar1 + 6;
  writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(d, 9), "done", "", 1)
                        .slot(1, stamp(d, 10), "notdone", "", 2).slot(2, stamp(d, 11), "na", "", 3)
                        .slot(3, stamp(d, 12), "done2", "", 1)});
  writereminders({{stamp(d, 9), 2, 0, "ALPHA"}, {stamp(d, 10), 2, 1, "ALPHA"},
                  {stamp(d, 11), 2, 2, "ALPHA"}, {stamp(d, 12), 2, 3, "ALPHA"}});
  selectall({"ALPHA"});
  // The fourth argument of each slot is its status: 1 is done, 2 not done, 3 not applicable. The
  // slots carry 1, 2, 3, 1, so every filter has something to take and something to leave, and
  // "done" must find both of its entries in time order.
  const struct {
    StatusFilter filter;
    std::vector<std::string> notes;
  } cases[] = {{StatusFilter::done, {"done", "done2"}},
               {StatusFilter::notdone, {"notdone"}},
               {StatusFilter::na, {"na"}},
               {StatusFilter::all, {"done", "notdone", "na", "done2"}}};
  for (const auto& c : cases) {
    answers.filter = c.filter;
    gather();
    std::vector<std::string> notes;
    for (const tickler* e = tickhead; e; e = e->next) notes.push_back(e->note1);
    EXPECT_EQ(notes, c.notes) << "filter " << static_cast<int>(c.filter);
    EXPECT_EQ(tickcount, c.notes.size());
    // Empties the list between rounds, so that each count belongs to one filter only.
    tickfreeall();
  }
}

// Checks where each text of an entry comes from and at what width it is cut. The first contact
// overfills its fields; the second has empty ones and no usable last name.
TEST_F(Gather, EntryFieldsAndDetails) {
  const DaySerial d = mar1 + 1;
  answers.details = true;
  // The numbers given to set() are byte offsets in the contact record: 160 and 191 are the address
  // lines, 222 the city, 248 the state, 264 the zip, 291 and 333 the first and third phone. The
  // second phone is left unset, so that an empty one in the middle is seen to stay in its place.
  writedb("ALPHA",
          {Contact().person("Alexandra", "Montgomery-Smith", "Quill & Ink Supplies Ltd")
               .set(160, "12 High Street").set(191, "          x")
               .set(222, "Springfield Heights Lower").set(248, "Massachusetts").set(264, "01234-5678 extra long")
               .set(291, "555-0100").set(333, "555-0199")
               .slot(0, stamp(d, 9), "Call back", "About the quarterly order and more", 3),
           Contact().person("", "-nobody", "Acme").set(191, "Line two\n").slot(0, stamp(d, 10), "", "", 2)});
  writereminders({{stamp(d, 9), 2, 0, "ALPHA"}, {stamp(d, 10), 3, 0, "ALPHA"}});
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  // Must stop the test on failure, since the lines below follow tickhead and its next pointer.
  ASSERT_EQ(tickcount, 2);
  const tickler& a = *tickhead;
  // Name, company and second note are cut at 20 characters: "Alexandra" (9), a blank and
  // "Montgomery" (10) make exactly 20, so "-Smith" is lost.
  EXPECT_STREQ(a.name, "Alexandra Montgomery");
  EXPECT_STREQ(a.company, "Quill & Ink Supplies");
  EXPECT_STREQ(a.note1, "Call back");
  EXPECT_STREQ(a.note2, "About the quarterly ");
  EXPECT_EQ(a.status, 3);
  EXPECT_STREQ(a.db, "ALPHA   ");
  ASSERT_NE(a.details, nullptr);
  EXPECT_STREQ(a.details->addr1, "12 High Street");
  EXPECT_STREQ(a.details->addr2, "") << "ten leading blanks make a line blank";
  // City (25), comma and blank (2), state (13) and a blank make 41, which leaves 9 of the 50
  // characters for the zip: "01234-567".
  EXPECT_STREQ(a.details->cityline, "Springfield Heights Lower, Massachusetts 01234-567")
      << "cut at 50 characters";
  EXPECT_STREQ(a.details->phone1, "555-0100");
  EXPECT_STREQ(a.details->phone2, "");
  EXPECT_STREQ(a.details->phone3, "555-0199");
  const tickler& b = *a.next;
  // The company standing in for the name is padded with blanks to the full 20 columns, as the
  // names in the listings are.
  EXPECT_STREQ(b.name, "Acme                ") << "a name starting with - is the company";
  EXPECT_STREQ(b.details->addr1, "") << "an empty text is blank";
  EXPECT_STREQ(b.details->addr2, "Line two\n");
  EXPECT_STREQ(b.details->cityline, "") << "no city, state or zip: no line";
}

// The contact does have a street, so the null pointer comes from the answer and not from a lack of
// data.
TEST_F(Gather, NoDetailsUnlessAsked) {
  writedb("ALPHA", {Contact().person("Ann", "Lee").set(160, "Street").slot(0, stamp(mar1, 9), "", "", 2)});
  writereminders({{stamp(mar1, 9), 2, 0, "ALPHA"}});
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  ASSERT_EQ(tickcount, 1);
  EXPECT_EQ(tickhead->details, nullptr);
}

TEST_F(Gather, DayTicklersCountsOneDay) {
  const DaySerial d = mar1 + 10;
  writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(d, 9), "", "", 2).slot(1, stamp(d, 10), "", "", 2)
                        .slot(2, stamp(d + 1, 9), "", "", 2)});
  writereminders({{stamp(d, 9), 2, 0, "ALPHA"}, {stamp(d, 10), 2, 1, "ALPHA"}, {stamp(d + 1, 9), 2, 2, "ALPHA"}});
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(dayticklers(d - 1), 0);
  EXPECT_EQ(dayticklers(d), 2);
  EXPECT_EQ(dayticklers(d + 1), 1);
  EXPECT_EQ(dayticklers(d + 2), 0);
  // mar1 + 40 is 10 April, outside March 2026; the count must be 0 rather than that of some day in
  // March.
  EXPECT_EQ(dayticklers(mar1 + 40), 0) << "a day outside the answers' month";
  // The calendar of every page counts the whole list, also once the
  // report has printed the first entries and taken them off the list.
  for (int i = 0; i < 2; ++i) tickhead = tickhead->next;
  // Both entries of day d are off the list by now, so the 2 cannot come from counting from
  // tickhead; it must have been kept since the gathering.
  EXPECT_EQ(dayticklers(d), 2);
  EXPECT_EQ(dayticklers(d + 1), 1);
}

// Damaged files: slot numbers past the fifteen slots, record numbers before
// the first contact or past the end of the file, texts without their ends.
TEST_F(Gather, HostileRemindersAndContactsAreSkippedSafely) {
  // The contact is all letters with no NUL anywhere, so each text must end at its field's width
  // instead of running into the next field. Only slot 14, the last, gets a valid stamp, and it is
  // set before the notes are overwritten, since slot() writes the notes too.
  Contact full;
  full.bytes.fill('A');
  full.slot(14, stamp(mar1, 9), "", "", 2);
  // Slot 14 starts at 1124 + 52 * 14 = 1852; its stamp takes 4 bytes, so the 42 letters cover
  // bytes 1856 to 1897, which hold both notes.
  std::memset(&full.bytes[1124 + 52 * 14 + 4], 'B', 42);  // notes without a NUL
  writedb("ALPHA", {full});
  // All six reminders carry the time of slot 14, so none is dropped for its date. Slots 15 and 255
  // lie past the last slot, record 0 lies before the first contact, 0xFFFFFFFF and 3 past the only
  // one; just the last reminder is good.
  writereminders({{stamp(mar1, 9), 2, 15, "ALPHA"}, {stamp(mar1, 9), 2, 255, "ALPHA"},
                  {stamp(mar1, 9), 0, 0, "ALPHA"}, {stamp(mar1, 9), 0xFFFFFFFF, 0, "ALPHA"},
                  {stamp(mar1, 9), 3, 0, "ALPHA"}, {stamp(mar1, 9), 2, 14, "ALPHA"}});
  answers.details = true;
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  ASSERT_EQ(tickcount, 1);
  EXPECT_STREQ(tickhead->name, std::string(20, 'A').c_str());
  EXPECT_STREQ(tickhead->note1, "BBBBBBBBBB");
  EXPECT_STREQ(tickhead->note2, std::string(20, 'B').c_str());
  EXPECT_STREQ(tickhead->details->addr1, std::string(30, 'A').c_str());
  EXPECT_STREQ(tickhead->details->phone3, std::string(20, 'A').c_str());
  // City, state and zip are solid letters here, so the joined line is far too long and must stop
  // at 50.
  EXPECT_EQ(std::strlen(tickhead->details->cityline), 50u);
}

TEST_F(Gather, ReminderTextsWithoutEndsStayInTheRecord) {
  writedb("ALPHAXYZ", {Contact().person("Ann", "Lee").slot(0, stamp(mar1, 9), "", "", 2)});
  // The name, 44 letters long, is followed by texts of other letters, 20 and 11 long, so that
  // reading on past an end would mix them. The data file exists, which leaves the name as the only
  // reason to drop the reminder.
  Reminder r{stamp(mar1, 9), 2, 0, std::string(44, 'Z'), std::string(20, 'T'), std::string(11, 'U')};
  writereminders({r});
  gatherof({"ALPHAXYZ"}, mar1, mar1 + 30);
  EXPECT_EQ(tickcount, 0) << "a database name of 44 letters is not ALPHAXYZ";
}

TEST_F(Gather, LongReminderRecordsAreRefused) {
  writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(mar1, 9), "", "", 2)});
  // Writes the reminder file with records of length 120; a file with records this long is turned
  // away with the same message as a missing one.
  writereminders({{stamp(mar1, 9), 2, 0, "ALPHA"}}, 120);
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(tickcount, 0);
  EXPECT_EQ(text(24, 1, 38), "ERROR: Cannot open C.REM calendar file");
}

// A data file that cannot be opened is fatal: the outcome says so with the
// message to end with; the walk goes on with the other databases, and says
// nothing on the screen, which the program is about to leave.
TEST_F(Gather, MissingDataFileIsFatal) {
  writedb("BETA", {Contact().person("Bob", "Roe").slot(0, stamp(mar1, 10), "beta", "", 2)});
  writereminders({{stamp(mar1, 9), 2, 0, "ALPHA"}, {stamp(mar1, 10), 2, 0, "BETA"}});
  const std::string untouched = text(24);
  std::vector<std::string> fatals, errors;
  ReportAnswers a = answers;
  a.databases = {"ALPHA", "BETA"};
  // The second callback receives error lines and the third fatal ones, so the test can tell that
  // the missing file is reported as fatal and not also as an error.
  const GatherSink sink{nullptr, [&](const std::string& l) { errors.push_back(l); },
                        [&](const std::string& l) { fatals.push_back(l); }, nullptr, nullptr};
  const GatherOutcome got = gatherdbs(a, mar1, mar1 + 30, sink);
  EXPECT_EQ(got.status, GatherStatus::fatal);
  // The outcome wraps the message in line breaks, ready to be printed as the program ends, while
  // the sink and faults() give the bare line.
  EXPECT_EQ(got.fatal, "\nERROR: Could not open ALPHA.dt for reading\n");
  EXPECT_EQ(fatals, std::vector<std::string>{"ERROR: Could not open ALPHA.dt for reading"});
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(got.faults(), "ERROR: Could not open ALPHA.dt for reading");
  EXPECT_EQ(listed(), std::vector<std::string>{"BETA    |Bob Roe             |beta"});
  EXPECT_EQ(gatherof({"ALPHA"}, mar1, mar1 + 30).status, GatherStatus::fatal);
  EXPECT_EQ(text(24), untouched) << "the screen's sink shows no fatal line";
}

// Refuses every request, so the first node image that has to be allocated fails.
void* nomemory(std::size_t, std::size_t) { return nullptr; }

// The search goes down to the last reminder with a node image when all lie
// before the range, and a step from the last one too; memory has run out
// for it. Gathering stops with the record manager's failure kept, and the
// program ends as it says, its message on standard output. (The reminder in the range is another database's, so
// that no tickler is held when the program ends.)
TEST_F(Gather, NoMemoryForNodeImagesEndsTheProgram) {
  for (const DaySerial day : {static_cast<DaySerial>(mar1 - 40), mar1}) {
    btReset();
    std::remove("C.rem");
    std::remove("C.re0");
    writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(day, 9), "old", "", 2)});
    writereminders({{stamp(day, 9), 2, 0, "BETA"}});
    // The body runs in a child process, so the refusing allocator and the redirected output do not
    // reach the other tests. The exit code tells how far it came: 9 if standard output could not
    // be redirected, 8 if gathering did not stop as expected, 7 if endonbtfatal() returned; 0 can
    // only be endonbtfatal() ending the program itself.
    EXPECT_EXIT(
        {
          if (!std::freopen("stdout.txt", "w", stdout)) std::exit(9);
          nodReset();
          nodSetAllocator(nomemory);
          const GatherOutcome outcome = gatherof({"ALPHA"}, mar1, mar1 + 30);
          if (!btFatal().text || !outcome.errors.empty() || tickcount != 0) std::exit(8);
          endonbtfatal();
          std::exit(7);
        },
        ::testing::ExitedWithCode(0), "")
        << day;
    // The child wrote its output into the shared working directory, so the parent can read it here
    // once the child has ended.
    std::ifstream out("stdout.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}), "nodAlloc: can't allocate any more space\n\n")
        << day;
  }
}

// Random contact bytes, truncated data files and reminders pointing
// anywhere: gathering must neither crash nor read outside its records
// (the sanitizer build watches), and every entry it keeps is well formed.
TEST_F(Gather, RandomDamagedFilesGatherSafely) {
  // The fixed seed makes every run produce the same rounds, so a failure can be repeated.
  std::mt19937 rng(1932);
  // Gives 1 to 255 and never 0, so no text in a contact or reminder ends by itself.
  auto byte = [&] { return static_cast<char>(1 + rng() % 255); };
  answers.details = true;
  int gathered = 0;
  for (int round = 0; round < 25; ++round) {
    btReset();
    std::remove("C.rem");
    std::remove("C.re0");
    // None to three contacts, at records 2 to 4, while the reminders below point to records 0 to
    // 6, so many of them lead nowhere.
    std::vector<Contact> contacts(rng() % 4);
    for (Contact& c : contacts) {
      for (auto& b : c.bytes) b = static_cast<std::uint8_t>(byte());
      // Valid stamps are put back over the random bytes: slot k holds mar1 + k at 9:00. Without
      // them no reminder would match its slot and the text handling would never run.
      for (int k = 0; k < 15; ++k) le::put32(&c.bytes[static_cast<std::size_t>(1124 + 52 * k)], stamp(static_cast<DaySerial>(mar1 + k), 9));
    }
    writedb("ALPHA", contacts);
    // The new size is drawn without regard to record borders: for two contacts it lies between 198
    // and 7925 bytes. It may cut a contact in half, or lengthen the file, which fills the added
    // part with zeros.
    std::filesystem::resize_file("ALPHA.dt", 198 + rng() % ((contacts.size() + 2) * 1932));
    std::vector<Reminder> rems;
    for (int i = 0; i < 30; ++i) {
      // Slots 0 to 14 exist and 15 to 19 do not. The day follows slot % 15, so slot 17 comes with
      // the valid time of slot 2 and must be refused for its number alone.
      const auto slot = static_cast<std::uint8_t>(rng() % 20);
      Reminder r{stamp(static_cast<DaySerial>(mar1 + slot % 15), 9), static_cast<std::uint32_t>(rng() % 7), slot,
                 "ALPHA", std::string(20, byte()), std::string(11, byte())};
      rems.push_back(r);
    }
    writereminders(rems);
    gatherof({"ALPHA"}, mar1, mar1 + 30);
    int n = 0;
    for (const tickler* e = tickhead; e; e = e->next, ++n) {
      EXPECT_EQ(std::strlen(e->name), 20u);
      EXPECT_EQ(std::strlen(e->company), 20u);
      EXPECT_LE(std::strlen(e->note1), 10u);
      EXPECT_EQ(std::strlen(e->note2), 20u);
      EXPECT_STREQ(e->db, "ALPHA   ");
      ASSERT_NE(e->details, nullptr);
      EXPECT_LE(std::strlen(e->details->addr1), 30u);
      EXPECT_LE(std::strlen(e->details->cityline), 50u);
      EXPECT_LE(std::strlen(e->details->phone3), 20u);
    }
    EXPECT_EQ(n, tickcount);
    gathered += n;
    tickfreeall();
  }
  // Guards the loop above against passing with nothing to check.
  EXPECT_GT(gathered, 0) << "some rounds must reach the slots";
}

// One walk of the reminder file serves every selected database, and each
// data file is opened once for the walk, not once per reminder.
TEST_F(Gather, OneWalkOpensEachDataFileOnce) {
  const DaySerial d = mar1 + 4;
  Contact ann = Contact().person("Ann", "Lee");
  Contact bob = Contact().person("Bob", "Roe");
  std::vector<Reminder> rems;
  // Each day has one reminder for either database, so the walk keeps switching between the two
  // files. Closing and reopening at each switch would show as up to 12 opens instead of 2.
  for (int k = 0; k < 6; ++k) {
    ann.slot(k, stamp(static_cast<DaySerial>(d + k), 9), "a" + std::to_string(k), "", 2);
    bob.slot(k, stamp(static_cast<DaySerial>(d + k), 9), "b" + std::to_string(k), "", 2);
    rems.push_back({stamp(static_cast<DaySerial>(d + k), 9), 2, std::uint8_t(k), "ALPHA"});
    rems.push_back({stamp(static_cast<DaySerial>(d + k), 9), 2, std::uint8_t(k), "BETA"});
  }
  writedb("ALPHA", {ann});
  writedb("BETA", {bob});
  writedb("GAMMA", {});
  writereminders(rems);
  pc::faultreset();
  // A walk for a database that no reminder names opens the reminder file only, which gives the
  // base to compare with.
  gatherof({"NONE"}, mar1, mar1 + 30);
  const long walkopens = pc::faultcount(pc::FaultOp::open);  // the reminder file's own
  selectall({"BETA", "ALPHA", "GAMMA"});
  pc::faultreset();
  gather();
  EXPECT_EQ(tickcount, 12u);
  // GAMMA is selected too but has no reminder, so its file is not opened at all.
  EXPECT_EQ(pc::faultcount(pc::FaultOp::open), walkopens + 2) << "ALPHA.dt and BETA.dt once each";
  EXPECT_EQ(listed().front(), "ALPHA   |Ann Lee             |a0");
  EXPECT_EQ(listed().back(), "BETA    |Bob Roe             |b5");
  // Every file is closed again: the directory can be emptied at once.
  for (const char* f : {"ALPHA.dt", "BETA.dt"}) {
    const int fd = pc::dosopen(f, pc::Access::read);
    EXPECT_GE(fd, 0);
    pc::dosclose(fd);
  }
}

// More databases than the process may keep open: the kept data files are
// closed and opened again as the walk needs them, and nothing is lost.
TEST_F(Gather, MoreDataFilesThanMayBeOpen) {
  std::vector<Reminder> rems;
  std::vector<std::string> names;
  for (int db = 0; db < 4; ++db) {
    const std::string name = "DB" + std::to_string(db);
    names.push_back(name);
    // Every database has a tickler on each of two days, so after the first day's four files the
    // walk needs all of them a second time.
    writedb(name, {Contact().person("Ann", name).slot(0, stamp(mar1, 9), "", "", 2).slot(1, stamp(mar1 + 1, 9), "", "", 2)});
    rems.push_back({stamp(mar1, 9), 2, 0, name});
    rems.push_back({stamp(mar1 + 1, 9), 2, 1, name});
  }
  writereminders(rems);
  // New descriptors take the lowest free numbers: the limit leaves three
  // free, the reminder file's two and one data file.
  std::set<int> open;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd"))
    open.insert(std::stoi(fd.path().filename().string()));
  int limit = 0;
  for (int free = 0; free < 3; ++limit)
    if (!open.contains(limit)) ++free;
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  // Only the soft limit is lowered; the hard one keeps its value, so that the process can raise
  // the soft limit again afterwards.
  const rlimit tight{static_cast<rlim_t>(limit), lim.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  gatherof(names, mar1, mar1 + 30);
  // Restored before any check, so that a failure does not leave the tight limit to the tests after
  // it.
  setrlimit(RLIMIT_NOFILE, &lim);
  EXPECT_EQ(tickcount, 8u);
}

// Gathering only reads, so a data file without write permission is read.
TEST_F(Gather, ReadOnlyDataFileIsRead) {
  writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(mar1, 9), "kept", "", 2)});
  writereminders({{stamp(mar1, 9), 2, 0, "ALPHA"}});
  std::filesystem::permissions("ALPHA.dt", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  gatherof({"ALPHA"}, mar1, mar1 + 30);
  ASSERT_EQ(tickcount, 1u);
  EXPECT_STREQ(tickhead->note1, "kept");
}

// Errors of the walk are kept, each once, for the report's last line.
TEST_F(Gather, ErrorsAreKeptForTheEnd) {
  selectall({"ALPHA", "BETA"});
  const std::string untouched = text(24);
  std::vector<std::string> said;
  // Only the error callback is set, and nothing here passes lines on to the screen, which is why
  // row 24 must stay as it was.
  const GatherSink sink{nullptr, [&](const std::string& l) { said.push_back(l); }, nullptr, nullptr, nullptr};
  const GatherOutcome got = gatherticklers(chosen(), sink);
  // A missing reminder file is an ordinary error, unlike a missing data file: the gathering still
  // ends as done.
  EXPECT_EQ(got.status, GatherStatus::done);
  EXPECT_EQ(got.faults(), "ERROR: Cannot open C.REM calendar file");
  EXPECT_EQ(said, std::vector<std::string>{"ERROR: Cannot open C.REM calendar file"}) << "said once";
  EXPECT_EQ(text(24), untouched) << "gathering itself never draws";
  writereminders({});
  EXPECT_EQ(gather().faults(), "ERROR: no ticklers found") << "a new gathering starts afresh";
}

TEST_F(Gather, ReadOnlyDataFileThatCannotBeReadIsFatal) {
  writedb("ALPHA", {Contact().person("Ann", "Lee").slot(0, stamp(mar1, 9), "", "", 2)});
  writereminders({{stamp(mar1, 9), 2, 0, "ALPHA"}});
  std::filesystem::remove("ALPHA.dt");
  // A directory under the data file's name exists but cannot be read as a file; it must end in the
  // same fatal message as a file that is missing.
  std::filesystem::create_directory("ALPHA.dt");
  const GatherOutcome got = gatherof({"ALPHA"}, mar1, mar1 + 30);
  EXPECT_EQ(got.status, GatherStatus::fatal);
  EXPECT_EQ(got.fatal, "\nERROR: Could not open ALPHA.dt for reading\n");
  EXPECT_EQ(tickcount, 0u);
}

// Day serials count from 1 January 1900 as day 1. The last case is written from the month's end:
// 31 December 2078 is 65379, so the first is 30 less, 65349.
TEST(FirstOfMonth, ReadsMonthDayYear) {
  EXPECT_EQ(firstofmonth(3, 2026), 46081);
  EXPECT_EQ(firstofmonth(1, 1900), 1);
  EXPECT_EQ(firstofmonth(12, 2078), 65379 - 30);
}

}  // namespace
