// What a report run says when it cannot do all it was asked: the start-up
// lines named as the program's, a printer port without a setting, and
// damage in the files that would otherwise pass in silence.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "app/gather.h"
#include "btree/btree.h"
#include "btree/nodeimage.h"
#include "btree/records.h"
#include "fixture.h"

namespace {

const std::vector<std::string> monthreport = {"--report", "month", "--output", "-"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::size_t total(const std::string& report) {
  const std::string said = "Total ticklers printed = ";
  const std::size_t at = report.find(said);
  return at == std::string::npos ? 0 : std::stoul(report.substr(at + said.size()));
}

// The reminder file's index made to name, in its root's first entry, a
// record past the end of C.rem, as a flipped bit in a node does.
void damageindex(const std::string& dir) {
  dataExt = ".rem";
  indexExt = ".re";
  const int w = btOpen((dir + "/C").c_str());
  ASSERT_GT(w, 0) << btErrText();
  const int slot = fsys[static_cast<std::size_t>(w - 1)].index[0];
  const RecNo root = static_cast<RecNo>(lioHeader(slot).root);
  NodeImage node;
  ASSERT_EQ(nodLoad(slot, root, node), 0);
  ASSERT_GT(node.child0, 0) << "a tree of more than one level: the damage is met halfway";
  node.e[0].rec |= 0x8000;
  ASSERT_EQ(nodStore(slot, root, node), 0);
  nodRelease();
  ASSERT_EQ(btClose(w), 1);
}

// The reminders of `name` in this month whose contact record is past the
// first `records` of its data file, read from C.rem.
std::size_t pointingpast(const std::string& dir, const std::string& name, std::uint32_t records) {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const int year = today.tm_year + 1900, month = today.tm_mon + 1;
  const DaySerial first = firstofmonth(month, year);
  using namespace std::chrono;
  const year_month_day_last end{std::chrono::year{year}, month_day_last{std::chrono::month(static_cast<unsigned>(month))}};
  const auto last = static_cast<DaySerial>(first + static_cast<unsigned>(end.day()) - 1);
  const int h = btOpenRead((dir + "/C").c_str(), ".rem", ".re");
  std::size_t n = 0;
  std::uint8_t rem[remlen]{};
  for (int got = btStart(h, rem); got == 1; got = btNext(h, rem)) {
    const auto at = [&](int off) { return rem[off] | rem[off + 1] << 8 | rem[off + 2] << 16 | rem[off + 3] << 24; };
    const auto day = static_cast<DaySerial>(static_cast<std::uint32_t>(at(0)) >> 16);
    if (std::string(reinterpret_cast<const char*>(rem + 40)) == name && day >= first && day <= last &&
        static_cast<std::uint32_t>(at(4)) > records)
      ++n;
    if (btStatus() == -1) break;
  }
  btClose(h);
  return n;
}

}  // namespace

// The start-up's refusals in a report run: the lines of the screen's start,
// each named as the program's, on standard error.
TEST_F(CliTest, StartupLinesOfAReportRunNameTheProgram) {
  samples();
  std::filesystem::create_directory(top + "/empty");
  std::string header = slurp(db + "/ACME.hdr");
  header[0] ^= 0x40;
  std::ofstream(db + "/OLD.hdr", std::ios::binary) << header;
  std::filesystem::copy_file(db + "/ACME.hdr", db + "/NODT.hdr");
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"NOSUCH"}, "calgen: can't open NOSUCH.hdr\n"},
      {{"OLD"}, "calgen: Wrong version OLD.hdr\n"},
      {{"NODT"}, "calgen: Can't open the database - NODT.dt\n"},
      {{"NINECHARS"}, "calgen: Database name too long - NINECHARS (at most 8 characters)\n"},
      {{"--dir", top + "/empty"},
       "calgen: Couldn't find any database header files\ncalgen: Are you sure you are in the correct directory?\n"},
  };
  for (const auto& c : cases) {
    const proc::Ran r = calgen(with(c.args, monthreport));
    EXPECT_EQ(r.rc, 1) << c.said;
    EXPECT_EQ(r.out, "") << c.said;
    EXPECT_EQ(r.err, c.said);
  }
}

// LPT1 unset and no lp to stand in for it: the line says what to set.
TEST_F(CliTest, PrinterPortWithoutSettingSaysWhatToSet) {
  samples();
  std::filesystem::create_directory(top + "/bin");
  proc::Run how;
  how.args = {"--report", "month"};
  how.dir = db;
  how.env = {"PATH=" + top + "/bin"};
  how.clean = true;
  const proc::Ran r = proc::run(CALGEN_EXE, how);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err,
            "calgen: the printer port LPT1 is not ready (LPT1 is not set and lp is not on the path; set it in the "
            "environment, e.g. LPT1='|lp -d NAME', or use --output)\n");
}

// An index that fails the walk halfway: what was gathered is written, the
// damage is said, exit 1.
TEST_F(CliTest, DamagedReminderIndexIsSaid) {
  samples();
  const std::string whole = report(monthreport);
  damageindex(db);
  const proc::Ran r = calgen(monthreport);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err,
            "calgen: ERROR: the reminder file C.REM is damaged - some ticklers may be missing; check it with "
            "'rectool --ext .rem,.re check C'\n");
  EXPECT_GT(total(r.out), 0u);
  EXPECT_LT(total(r.out), total(whole));
}

// Contact records cut off the end of a data file: skipped as on the
// screen, counted in one line, exit 1.
TEST_F(CliTest, UnreadableContactRecordsAreCounted) {
  samples();
  const std::vector<std::string> acme = with(monthreport, {"--databases", "ACME"});
  const std::string whole = report(acme);
  std::filesystem::resize_file(db + "/ACME.dt", 198 + 1932 * 20);
  const proc::Ran r = calgen(acme);
  EXPECT_EQ(r.rc, 1);
  EXPECT_LT(total(r.out), total(whole));
  const std::size_t past = pointingpast(db, "ACME", 20);
  ASSERT_GT(past, 0u);
  EXPECT_EQ(r.err,
            "calgen: " + std::to_string(past) + " reminders left out: their contact records could not be read\n");
}
