// Databases as they are found on real machines: a FIFO where a file should
// be is refused at once with the message a missing file gets, and databases
// that may not be written (read-only files, a read-only mount) are reported
// on as they are.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "fixture.h"

namespace {

const std::vector<std::string> monthreport = {"--report", "month", "--output", "-"};

class SpecialFiles : public CliTest {
 protected:
  // The report of every database, as the test's own user makes it.
  std::string plainreport() const {
    const proc::Ran r = calgen(monthreport);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("Total ticklers printed = "), std::string::npos);
    return r.out;
  }
  // The same run through `wrapper` (its words before the program), with a
  // copy of the program that any user can reach.
  proc::Ran wrapped(const std::vector<std::string>& wrapper) const {
    const std::string copy = top + "/calgen";
    std::filesystem::copy_file(CALGEN_EXE, copy, std::filesystem::copy_options::overwrite_existing);
    chmod(copy.c_str(), 0755);
    chmod(top.c_str(), 0755);
    proc::Run how;
    how.args = std::vector<std::string>(wrapper.begin() + 1, wrapper.end());
    how.args.push_back(copy);
    how.args.insert(how.args.end(), monthreport.begin(), monthreport.end());
    how.dir = db;
    return proc::run(wrapper[0], how);
  }
};

void makefifo(const std::string& path) {
  std::filesystem::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
}

}  // namespace

// Each run would otherwise wait in the open for a writer that never comes
// (the runner gives up after 20 s).
TEST_F(SpecialFiles, FifoInPlaceOfADatabaseFileIsRefusedAtOnce) {
  struct Case {
    const char* file;
    std::vector<std::string> args;  // after --report month --output -
    int rc;
    const char* err;
  };
  const Case cases[] = {
      {"C.rem", {}, 1, "calgen: ERROR: Cannot open C.REM calendar file\n"},
      {"C.re0", {}, 1, "calgen: ERROR: Cannot open C.REM calendar file\n"},
      {"ACME.hdr", {"ACME"}, 1, "calgen: can't open ACME.hdr\n"},
      {"ACME.dt", {"--databases", "ACME"}, 1, "calgen: no database 'ACME': ACME.dt is a FIFO, not a file\n"},
  };
  for (const Case& c : cases) {
    samples();
    makefifo(db + "/" + c.file);
    std::vector<std::string> args = monthreport;
    args.insert(args.end(), c.args.begin(), c.args.end());
    const proc::Ran r = calgen(args);
    EXPECT_EQ(r.rc, c.rc) << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
    std::filesystem::remove_all(db);
  }
}

// Files without write permission, read by a user who is not their owner
// (nobody, when the tests run as root, since root may write to any file).
TEST_F(SpecialFiles, ReadOnlyFilesAreReportedOn) {
  samples();
  const std::string expected = plainreport();
  const auto before = listing(db);
  for (const auto& e : std::filesystem::directory_iterator(db)) chmod(e.path().c_str(), 0444);
  chmod(db.c_str(), 0555);
  const std::vector<std::string> asnobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                             "--clear-groups"};
  const proc::Ran r = geteuid() == 0 ? wrapped(asnobody) : calgen(monthreport);
  chmod(db.c_str(), 0755);
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(listing(db), before);
}

// A read-only bind mount of the databases' directory in a mount namespace
// of the run's own: every write is refused with EROFS, even to root.
TEST_F(SpecialFiles, DatabasesOnAReadOnlyMountAreReportedOn) {
  samples();
  const std::string expected = plainreport();
  const auto before = listing(db);
  const proc::Ran r = wrapped({"/usr/bin/unshare", "--map-root-user", "--mount", "/bin/sh", "-c",
                              "mount --bind \"$PWD\" \"$PWD\" && mount -o remount,bind,ro \"$PWD\" && cd \"$PWD\" && "
                              "! touch probe 2>/dev/null && exec \"$@\"",
                              "sh"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(listing(db), before);
}
