// The report without the screen as scripts and cron run it: the same bytes
// whatever the streams and the environment, the output file's rules, and
// the failures, each said and none changing the databases.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "fixture.h"

namespace {

const std::vector<std::string> everything = {"--report", "month", "--company", "--calendar", "--details"};

void writebytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The files of the databases, but for the 198-byte file headers of the
// reminder file and its index: the record manager writes its working
// fields there (handle, path, open count) when it opens and closes them.
std::vector<std::string> databasebytes(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string bytes = slurp(e.path().string());
    const std::string ext = e.path().extension().string();
    if (ext == ".rem" || ext == ".re0") bytes.erase(0, 198);
    files.push_back(e.path().filename().string() + ":" + std::to_string(std::hash<std::string>{}(bytes)));
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST_F(CliTest, SameReportInAPipeWithoutTerminalOrInput) {
  samples();
  const auto before = databasebytes(db);
  const std::string piped = report(everything);
  EXPECT_EQ(databasebytes(db), before) << "the databases are only read";
  ASSERT_NE(piped.find("Total ticklers printed = "), std::string::npos);
  for (const proc::Stdin input : {proc::Stdin::closed, proc::Stdin::pipe}) {
    proc::Run how;
    how.args = everything;
    how.args.insert(how.args.end(), {"--output", "-"});
    how.dir = db;
    how.input = input;
    how.clean = true;  // no TERM, no HOME, no locale: as under cron
    const proc::Ran r = proc::run(CALGEN_EXE, how);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, piped);
  }
  // To a file, from elsewhere with --dir, named from where the run started.
  proc::Run how;
  how.args = everything;
  how.args.insert(how.args.end(), {"--dir", "db", "--output", "out/month.txt"});
  how.dir = top;
  std::filesystem::create_directory(top + "/out");
  const proc::Ran r = proc::run(CALGEN_EXE, how);
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(slurp(top + "/out/month.txt"), piped);
  EXPECT_EQ(listing(top + "/out").size(), 1u) << "no temporary file left";
}

TEST_F(CliTest, ExistingOutputIsReplacedOnlyWithForce) {
  samples();
  const std::string out = top + "/month.txt";
  writebytes(out, "keep me\n");
  std::vector<std::string> args = everything;
  args.insert(args.end(), {"--output", out});
  const proc::Ran kept = calgen(args);
  EXPECT_EQ(kept.rc, 1);
  EXPECT_NE(kept.err.find("already exists"), std::string::npos) << kept.err;
  EXPECT_NE(kept.err.find("--force"), std::string::npos) << kept.err;
  EXPECT_EQ(slurp(out), "keep me\n");
  args.push_back("--force");
  const proc::Ran replaced = calgen(args);
  EXPECT_EQ(replaced.rc, 0) << replaced.err;
  EXPECT_EQ(slurp(out), report(everything));
  EXPECT_EQ(listing(top).size(), 2u) << "db/ and month.txt only";
}

// Each failure: its message, exit 1, the databases and the output as they were.
TEST_F(CliTest, FailuresSayWhyAndChangeNothing) {
  samples();
  std::filesystem::create_directory(top + "/adir");
  writebytes(top + "/old.txt", "old\n");
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--output", top + "/nodir/x.txt"}, "cannot write"},
      {{"--output", top + "/adir", "--force"}, "not a regular file"},
      {{"--output", top + "/old.txt"}, "already exists"},
      {{"--output", "c.rem", "--force"}, "file of the databases"},
      {{"--output", "ACME.HDR", "--force"}, "file of the databases"},
      {{"--output", "-", "--dir", top + "/nodir"}, "cannot use the directory"},
      {{"NOSUCH", "--output", "-"}, "can't open NOSUCH.hdr"},
  };
  const auto dbbefore = listing(db);
  const auto topbefore = listing(top);
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), everything.begin(), everything.end());
    const proc::Ran r = calgen(args);
    EXPECT_EQ(r.rc, 1) << c.said << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.said;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(listing(db), dbbefore) << c.said;
    EXPECT_EQ(listing(top), topbefore) << c.said;
  }
}

// A write that fails halfway (the file size limit stands in for a full
// disk): said with its reason, exit 1, the file replaced stays as it was.
TEST_F(CliTest, FailedWriteLeavesTheOldFile) {
  samples();
  const std::string out = top + "/month.txt";
  writebytes(out, "old\n");
  proc::Run how;
  how.args = everything;
  how.args.insert(how.args.end(), {"--output", out, "--force"});
  how.dir = db;
  how.filesize = 8192;
  const proc::Ran r = proc::run(CALGEN_EXE, how);
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "calgen: cannot write the report to " + out + ": File too large\n");
  EXPECT_EQ(slurp(out), "old\n");
  EXPECT_EQ(listing(top).size(), 2u) << "no temporary file left";
}

// A reminder file that cannot be read: its error once on standard error
// (one walk serves every database), the report of what was gathered
// (nothing), exit 1.
TEST_F(CliTest, DamagedReminderFile) {
  samples();
  std::string rem = slurp(db + "/C.rem");
  rem.replace(0, 16, std::string(16, '\xEE'));
  writebytes(db + "/C.rem", rem);
  const auto before = listing(db);
  const proc::Ran r = calgen({"--report", "month", "--databases", "ACME,CLIENTS", "--output", "-"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "calgen: ERROR: Cannot open C.REM calendar file\n");
  EXPECT_NE(r.out.find("Total ticklers printed = 0"), std::string::npos) << r.out;
  EXPECT_EQ(listing(db), before);
}

// Without --output the report goes to the header's printer port, with the
// header's set-up and reset strings around the capture bytes.
TEST_F(CliTest, DefaultIsThePrinterPortOfTheHeader) {
  samples();
  const std::string port = top + "/lpt1.out";
  proc::Run how;
  how.args = {"ACME", "--report", "month", "--details"};
  how.dir = db;
  how.env = {"LPT1=" + port};
  const proc::Ran r = proc::run(CALGEN_EXE, how);
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(slurp(port), "\x1b@" + report({"ACME", "--report", "month", "--details"}) + "\x1b@\x0c");
  // A port that cannot be written, before or during the report: said,
  // exit 1, and no one is asked (the fault box would wait for a key).
  for (const std::string& setting : {top + "/nodir/lpt1", std::string("|head -c 100 >/dev/null")}) {
    how.env = {"LPT1=" + setting};
    const proc::Ran fault = proc::run(CALGEN_EXE, how);
    EXPECT_EQ(fault.rc, 1) << setting;
    EXPECT_NE(fault.err.find("LPT1"), std::string::npos) << setting << ": " << fault.err;
  }
}

TEST_F(CliTest, MonthFormsAndDatabaseNames) {
  samples({"--month", "02/2027"});
  const std::string february = report({"--report", "month", "--month", "02/2027"});
  EXPECT_NE(february.find("FEBRUARY"), std::string::npos);
  for (const char* form : {"2/2027", "feb 2027", "February-2027", "FEB.2027"})
    EXPECT_EQ(report({"--report", "month", "--month", form}), february) << form;
  // The first and the last month of the years the month/year screen takes.
  EXPECT_NE(report({"--report", "month", "--month", "01/1980"}).find("SCHEDULE FOR JANUARY   1980"), std::string::npos);
  EXPECT_NE(report({"--report", "month", "--month", "12/2050"}).find("SCHEDULE FOR DECEMBER  2050"), std::string::npos);
  EXPECT_EQ(report({"--report", "month", "--month", "02/2027", "--databases", "all"}), february);
  const std::string two = report({"--report", "month", "--month", "02/2027", "--databases", "supplier,acme"});
  EXPECT_EQ(report({"--report", "month", "--month", "02/2027", "--databases", "ACME,SUPPLIER"}), two);
  EXPECT_NE(two, february);
  EXPECT_EQ(two.find("CLIENTS "), std::string::npos);
}
