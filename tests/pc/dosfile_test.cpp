// The DOS file services on a real directory: case-insensitive names,
// backslashes, the usual open/read/write/seek round trips and their errors.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "dos_fixture.h"

namespace {

using pc::Access;
using pc::FileKind;
using pc::Whence;

// Runs the DOS file calls against real files and compares handles, contents, names and error codes
// with what DOS programs expect. A test usually seeds files with put, reaches them through the
// calls under other spellings, and checks the result with readall on a handle or get on the file
// itself. All relative names meet in the current directory, so a lookup under the wrong case shows
// up as a missing or an extra file. Calls report failure as -1 with the reason in errno, which
// tests often zero first so that an earlier code cannot pass for the expected one.
class DosFile : public DosDir {};

TEST_F(DosFile, ExistingNamesMatchWithoutRegardToCase) {
  put("c.rem", "reminders");
  put("Data/Sub/NAME.DT", "contacts");
  for (const char* name : {"C.REM", "c.rem", "C.rem"}) {
    int h = pc::dosopen(name, Access::read);
    ASSERT_GE(h, 0) << name;
    EXPECT_EQ(readall(h), "reminders") << name;
    EXPECT_EQ(pc::dosclose(h), 0);
  }
  // Each component is matched on its own: DATA finds Data, sub finds Sub, and name.dt finds
  // NAME.DT.
  int h = pc::dosopen("DATA\\sub\\name.dt", Access::read);
  ASSERT_GE(h, 0);
  EXPECT_EQ(readall(h), "contacts");
  pc::dosclose(h);
  EXPECT_EQ(pc::dosresolve("data\\SUB\\name.DT"), "Data/Sub/NAME.DT");
  // A host path in front of the DOS part is accepted too; the result has forward slashes
  // throughout.
  EXPECT_EQ(pc::dosresolve(dir.string() + "\\DATA\\SUB\\NAME.DT"), dir.string() + "/Data/Sub/NAME.DT");
  // Only the part that exists takes its spelling from the disk. From the first missing component
  // on, the caller's spelling stays, so data becomes Data while new and X.DT are kept.
  EXPECT_EQ(pc::dosresolve("data\\new\\X.DT"), "Data/new/X.DT");
  // Dot components are passed through, not folded away, and matching goes on behind them: after
  // Data/.. the search is back in the parent, where C.REM finds c.rem.
  EXPECT_EQ(pc::dosresolve("./data/../C.REM"), "./Data/../c.rem");
}

TEST_F(DosFile, TheExactNameWinsAndTiesGoInByteOrder) {
  // The three names differ in case alone, so this needs a file system that tells case apart.
  put("b.dt", "lower");
  put("B.DT", "upper");
  put("B.dt", "mixed");
  EXPECT_EQ(pc::dosresolve("b.dt"), "b.dt");
  // No file is spelled b.DT, so all three are candidates. Capitals sort before small letters in
  // bytes (B is 42h, b is 62h; D is 44h, d is 64h), which puts B.DT ahead of B.dt and b.dt.
  EXPECT_EQ(pc::dosresolve("b.DT"), "B.DT");
}

TEST_F(DosFile, CreatedFileKeepsTheNameAsGiven) {
  std::filesystem::create_directory("Sub");
  int h = pc::doscreate("SUB\\New.Rem");
  ASSERT_GE(h, 0);
  EXPECT_EQ(pc::doswrite(h, "abc", 3), 3);
  EXPECT_EQ(pc::dosclose(h), 0);
  // The directory is found as Sub, but the new last component has no match on disk and so keeps
  // its mixed case.
  EXPECT_EQ(get("Sub/New.Rem"), "abc");
  // Padding blanks of a DOS name are not part of it.
  h = pc::doscreate("PAD.DT ");
  ASSERT_GE(h, 0);
  pc::dosclose(h);
  EXPECT_TRUE(std::filesystem::exists("PAD.DT"));
}

TEST_F(DosFile, CreateTruncatesTheExistingFileWhateverItsCase) {
  put("old.dat", "old contents");
  int h = pc::doscreate("OLD.DAT");
  ASSERT_GE(h, 0);
  EXPECT_EQ(pc::doswrite(h, "new", 3), 3);
  pc::dosclose(h);
  // Exactly three bytes remain; without truncation the tail of the old contents would follow them.
  EXPECT_EQ(get("old.dat"), "new");
  // A create that ignored the existing spelling would leave a second file beside old.dat.
  EXPECT_FALSE(std::filesystem::exists("OLD.DAT"));
}

TEST_F(DosFile, CreateNewRefusesAnExistingFileInAnyCase) {
  put("c.re0", "index");
  errno = 0;
  EXPECT_EQ(pc::doscreatenew("C.RE0"), -1);
  EXPECT_EQ(errno, EEXIST);
  // The refusal must come before any truncation, so the contents are still whole.
  EXPECT_EQ(get("c.re0"), "index");
  int h = pc::doscreatenew("C.RE1");
  EXPECT_GE(h, 0);
  pc::dosclose(h);
}

TEST_F(DosFile, ReadWriteSeekRoundTrip) {
  int h = pc::doscreate("F.DAT");
  ASSERT_GE(h, 0);
  EXPECT_EQ(pc::doswrite(h, "0123456789", 10), 10);
  EXPECT_EQ(pc::dosseek(h, 0, Whence::end), 10);
  EXPECT_EQ(pc::dosseek(h, 4, Whence::set), 4);
  EXPECT_EQ(pc::doswrite(h, "xy", 2), 2);
  // The write at 4 left the position at 6, and three back from there is 3.
  EXPECT_EQ(pc::dosseek(h, -3, Whence::current), 3);
  char buf[16] = {};
  EXPECT_EQ(pc::dosread(h, buf, 4), 4);
  // Bytes 3 to 6 hold one old digit, the two overwritten bytes and the next old digit.
  EXPECT_EQ(std::string(buf, 4), "3xy6");
  EXPECT_EQ(pc::dosseek(h, 8, Whence::set), 8);
  EXPECT_EQ(pc::dosread(h, buf, sizeof buf), 2);  // short at the end
  EXPECT_EQ(pc::dosread(h, buf, sizeof buf), 0);
  // Writing past the end leaves a hole of zeros.
  EXPECT_EQ(pc::dosseek(h, 12, Whence::set), 12);
  EXPECT_EQ(pc::doswrite(h, "z", 1), 1);
  pc::dosclose(h);
  // The length is given because the literal contains zeros: 10 bytes of data, 2 of hole at offsets
  // 10 and 11, and the z at 12 make 13.
  EXPECT_EQ(get("F.DAT"), std::string("0123xy6789\0\0z", 13));
}

// A positioned read or write is the seek and the transfer in one call: the
// same bytes, the handle left after them, on a file as on a device.
TEST_F(DosFile, PositionedTransfersSeekFirst) {
  int h = pc::doscreate("F.DAT");
  ASSERT_GE(h, 0);
  EXPECT_EQ(pc::doswrite(h, "0123456789", 10), 10);
  EXPECT_EQ(pc::doswriteat(h, 4, "xy", 2), 2);
  // Position 4 plus the 2 bytes written.
  EXPECT_EQ(pc::dosseek(h, 0, Whence::current), 6);
  char buf[16] = {};
  EXPECT_EQ(pc::dosreadat(h, 3, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "3xy6");
  // The positioned read ended at 3 + 4 = 7, so a plain read carries on with the bytes at 7 and 8.
  EXPECT_EQ(pc::dosread(h, buf, 2), 2);
  EXPECT_EQ(std::string(buf, 2), "78");
  EXPECT_EQ(pc::dosreadat(h, 8, buf, sizeof buf), 2);  // short at the end
  EXPECT_EQ(pc::doswriteat(h, 12, "z", 1), 1);         // a hole of zeros
  errno = 0;
  // A negative offset fails as a whole, with no transfer.
  EXPECT_EQ(pc::dosreadat(h, -1, buf, 1), -1);
  EXPECT_EQ(errno, EINVAL);
  pc::dosclose(h);
  EXPECT_EQ(get("F.DAT"), std::string("0123xy6789\0\0z", 13));
  int nul = pc::dosopen("NUL", Access::readwrite);
  ASSERT_GE(nul, 0);
  EXPECT_EQ(pc::doswriteat(nul, 5, "abc", 3), 3);
  // The device has no contents to position in: it accepts the full count on a write and reports
  // end of file on a read, whatever the offset.
  EXPECT_EQ(pc::dosreadat(nul, 5, buf, 3), 0);
  pc::dosclose(nul);
}

TEST_F(DosFile, Errors) {
  put("ro.dat", "locked");
  chmod("ro.dat", 0444);
  std::filesystem::create_directory("adir");
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain pointer, so a row only holds its call; it
    // runs in the loop, after errno is cleared.
    int (*call)();
    int error;
  } cases[] = {
      {"open missing", [] { return pc::dosopen("MISSING.DAT", Access::read); }, ENOENT},
      {"open in missing dir", [] { return pc::dosopen("NODIR\\X.DAT", Access::read); }, ENOENT},
      {"create in missing dir", [] { return pc::doscreate("NODIR\\X.DAT"); }, ENOENT},
      {"open directory", [] { return pc::dosopen("ADIR", Access::read); }, EACCES},
      {"create directory", [] { return pc::doscreate("adir"); }, EACCES},
      {"write read-only", [] { return pc::dosopen("RO.DAT", Access::write); }, EACCES},
      {"create read-only", [] { return pc::doscreate("RO.DAT"); }, EACCES},
      {"delete missing", [] { return pc::dosdelete("MISSING.DAT"); }, ENOENT},
      {"delete directory", [] { return pc::dosdelete("ADIR"); }, EACCES},
      {"delete device", [] { return pc::dosdelete("NUL"); }, EACCES},
      {"rename missing", [] { return pc::dosrename("MISSING.DAT", "X.DAT"); }, ENOENT},
      {"rename device", [] { return pc::dosrename("NUL", "X.DAT"); }, EACCES},
      {"close bad handle", [] { return pc::dosclose(9999); }, EBADF},
      {"empty name", [] { return pc::dosopen("", Access::read); }, ENOENT},
      {"create wildcard", [] { return pc::doscreate("*.TXT"); }, ENOENT},
      {"create wildcard in dir", [] { return pc::doscreatenew("adir\\A?.TXT"); }, ENOENT},
  };
  for (const Case& c : cases) {
    errno = 0;
    EXPECT_EQ(c.call(), -1) << c.what;
    EXPECT_EQ(errno, c.error) << c.what;
  }
  // The two entries are ro.dat and adir, so none of the refused creates and renames left a file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2) << "nothing created";
  int h = pc::dosopen("ro.dat", Access::read);  // reading a read-only file is fine
  ASSERT_GE(h, 0);
  EXPECT_EQ(readall(h), "locked");
  pc::dosclose(h);
  EXPECT_EQ(pc::dosclose(h), -1);  // closed once only
}

// A FIFO would keep an open waiting for a writer; it, a socket and a device
// node are refused at once, as a directory is, and named for messages.
TEST_F(DosFile, NoOrdinaryFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo("c.rem", 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, "sock.dt");
  // Binding a local socket to a path creates its node in the directory; nobody has to listen on it
  // for the test.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::filesystem::create_directory("adir");
  struct Case {
    const char* path;
    const char* what;
  } cases[] = {{"C.REM", "a FIFO"}, {"SOCK.DT", "a socket"}, {"/dev/null", "a device"},
               {"/dev/tty", "a device"}, {"adir", "a directory"}};
  for (const Case& c : cases) {
    EXPECT_EQ(pc::dosnotfile(c.path), c.what) << c.path;
    // All three modes matter, since a plain blocking open of a FIFO for reading waits for a writer
    // and one for writing waits for a reader.
    for (Access access : {Access::read, Access::write, Access::readwrite}) {
      errno = 0;
      EXPECT_EQ(pc::dosopen(c.path, access), -1) << c.path;
      EXPECT_EQ(errno, EACCES) << c.path;
    }
    EXPECT_EQ(pc::dosopenreading(c.path), -1) << c.path;
    EXPECT_EQ(pc::doscreate(c.path), -1) << c.path;
    EXPECT_EQ(errno, EACCES) << c.path;
  }
  put("plain.dt", "x");
  for (const char* path : {"PLAIN.DT", "missing.dt"}) EXPECT_EQ(pc::dosnotfile(path), "") << path;
  // NUL is known by its name alone; the directory has no such entry.
  EXPECT_EQ(pc::dosnotfile("NUL"), "a device");
  close(sock);
}

// A file that is only read is read where write access is refused.
TEST_F(DosFile, OpenForReadingFallsBackWhereWritesAreRefused) {
  put("ro.dt", "kept");
  chmod("ro.dt", 0444);
  const int h = pc::dosopenreading("RO.DT");
  ASSERT_GE(h, 0);
  EXPECT_EQ(readall(h), "kept");
  // The handle came from the read-only fallback, so it opens and reads but cannot write.
  EXPECT_EQ(pc::doswrite(h, "x", 1), -1);
  pc::dosclose(h);
  put("rw.dt", "open");
  const int w = pc::dosopenreading("rw.dt");
  ASSERT_GE(w, 0);
  // With write access available the same call gives a handle for both directions. The one byte
  // lands at offset 0 and turns open into Open.
  EXPECT_EQ(pc::doswrite(w, "O", 1), 1);  // the contact manager's access where it is given
  pc::dosclose(w);
  EXPECT_EQ(get("rw.dt"), "Open");
  errno = 0;
  EXPECT_EQ(pc::dosopenreading("missing.dt"), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(DosFile, HandlesOpenedForOneDirectionRefuseTheOther) {
  put("f.dat", "data");
  int w = pc::dosopen("F.DAT", Access::write);
  ASSERT_GE(w, 0);
  char c;
  errno = 0;
  EXPECT_EQ(pc::dosread(w, &c, 1), -1);
  // A POSIX read on a descriptor opened only for writing gives EBADF; the DOS calls have to report
  // access denied instead, here and for the write below.
  EXPECT_EQ(errno, EACCES);
  pc::dosclose(w);
  int r = pc::dosopen("F.DAT", Access::read);
  errno = 0;
  EXPECT_EQ(pc::doswrite(r, "x", 1), -1);
  EXPECT_EQ(errno, EACCES);
  pc::dosclose(r);
}

TEST_F(DosFile, DeleteAndRenameResolveNames) {
  put("c.re1", "one");
  put("c.re2", "two");
  EXPECT_EQ(pc::dosrename("C.RE2", "C.RE3"), 0);
  // The source is found in any case, while a target that does not exist yet takes the spelling
  // given.
  EXPECT_EQ(get("C.RE3"), "two");
  EXPECT_FALSE(std::filesystem::exists("c.re2"));
  // DOS never renames onto another file.
  errno = 0;
  // The target is spelled c.RE3 but must be recognised as the existing C.RE3; a check of the exact
  // name alone would miss it.
  EXPECT_EQ(pc::dosrename("c.re1", "c.RE3"), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(get("C.RE3"), "two");
  // A change of case is a rename of the file onto itself.
  EXPECT_EQ(pc::dosrename("c.re1", "C.RE1"), 0);
  EXPECT_EQ(get("C.RE1"), "one");
  // The directory entry itself changes its spelling. The check for an existing target has to let
  // this through, because the file it finds is the source.
  EXPECT_FALSE(std::filesystem::exists("c.re1"));
  EXPECT_EQ(pc::dosrename("C.RE1", "c.re1"), 0);
  EXPECT_EQ(pc::dosrename("c.re1", "C.RE1"), 0);
  EXPECT_EQ(pc::dosrename("C.RE1", "C.RE1"), 0);
  EXPECT_EQ(get("C.RE1"), "one");
  EXPECT_EQ(pc::dosdelete("c.re3"), 0);
  EXPECT_FALSE(std::filesystem::exists("C.RE3"));
}

TEST_F(DosFile, KindsOfNames) {
  put("Sub/f.dat", "x");
  // A device name counts in any case, with an extension, and behind a directory that exists.
  // Behind a missing directory, as in nosuch\NUL, it is nothing.
  struct Case {
    const char* path;
    FileKind kind;
  } cases[] = {
      {"SUB", FileKind::directory}, {"sub\\F.DAT", FileKind::file}, {"sub\\g.dat", FileKind::none},
      {"NUL", FileKind::device},    {"nul.txt", FileKind::device},  {"SUB\\NUL", FileKind::device},
      {"nosuch\\NUL", FileKind::none}, {"CON", FileKind::device},   {"COM1", FileKind::device},
      {"prn", FileKind::device},    {"LPT3.x", FileKind::device},   {"/dev/null", FileKind::device},
      {"", FileKind::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::doskind(c.path), c.kind) << c.path;
    EXPECT_EQ(pc::dosexists(c.path), c.kind != FileKind::none) << c.path;
  }
}

TEST_F(DosFile, HandlesKnowWhetherTheyAreDevices) {
  put("f.dat", "x");
  int f = pc::dosopen("F.DAT", Access::read);
  int n = pc::dosopen("NUL", Access::readwrite);
  EXPECT_FALSE(pc::dosisdevice(f));
  EXPECT_TRUE(pc::dosisdevice(n));
  // A handle that is not open is answered with false.
  EXPECT_FALSE(pc::dosisdevice(9999));
  // Descriptors not opened here, such as standard input: a terminal is the
  // console device, a pipe is not a device.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // This opens the terminal side of the pair. O_NOCTTY keeps it from becoming the controlling
  // terminal of the test process.
  int tty = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(tty, 0);
  EXPECT_TRUE(pc::dosisdevice(tty));
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_FALSE(pc::dosisdevice(fds[0]));
  for (int fd : {tty, master, fds[0], fds[1]}) close(fd);
}

}  // namespace
