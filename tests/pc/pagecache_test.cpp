// The page cache behind dosread/doswrite/dosseek: what the caller reads is
// always what the disk holds plus the caller's deferred writes, and what
// the caller writes is on the disk at once unless the handle defers it,
// then at the flush or close.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "dos_fixture.h"
#include "pc/pagecache.h"

namespace {

using pc::Access;
using pc::Whence;

constexpr std::size_t page = 4096;

std::string pattern(std::size_t n, char seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + static_cast<char>(i % 251));
  return s;
}

class PageCache : public DosDir {
 protected:
  std::string readat(int h, long pos, std::size_t n) {
    EXPECT_EQ(pc::dosseek(h, pos, Whence::set), pos);
    std::string out(n, '\0');
    long got = pc::dosread(h, out.data(), n);
    out.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return out;
  }
  // A page enters the cache on its first miss.
  std::string cached(int h, long pos, std::size_t n) { return readat(h, pos, n); }
};

TEST_F(PageCache, RepeatedReadsComeFromMemory) {
  put("f.dat", pattern(3 * page, 'a'));
  int h = pc::dosopen("F.DAT", Access::read);
  readat(h, 10, 100);
  EXPECT_EQ(pc::pagecachestats().pages, 1u) << "a page read once is kept";
  pc::PageCacheStats first = pc::pagecachestats();
  EXPECT_EQ(readat(h, 20, 50), pattern(3 * page, 'a').substr(20, 50));
  pc::PageCacheStats second = pc::pagecachestats();
  EXPECT_EQ(second.misses, first.misses);
  EXPECT_GT(second.hits, first.hits);
  pc::dosclose(h);
}

TEST_F(PageCache, WritesGoToTheDiskAtOnceAndReachEveryHandle) {
  std::string model = pattern(2 * page + 100, 'a');
  put("f.dat", model);
  int a = pc::dosopen("f.dat", Access::read);
  int b = pc::dosopen("F.DAT", Access::readwrite);
  EXPECT_EQ(cached(a, 0, model.size()), model);
  EXPECT_EQ(pc::pagecachestats().pages, 3u);
  ASSERT_EQ(pc::dosseek(b, page - 2, Whence::set), static_cast<long>(page - 2));
  ASSERT_EQ(pc::doswrite(b, "WXYZ", 4), 4);  // across a page boundary
  model.replace(page - 2, 4, "WXYZ");
  EXPECT_EQ(get("f.dat"), model) << "written through before any close";
  EXPECT_EQ(readat(a, 0, model.size()), model);
  pc::dosclose(a);
  pc::dosclose(b);
}

TEST_F(PageCache, AnOpenNeverSeesStalePages) {
  put("f.dat", "old contents");
  int a = pc::dosopen("F.DAT", Access::read);
  EXPECT_EQ(cached(a, 0, 100), "old contents");
  ASSERT_EQ(pc::pagecachestats().pages, 1u);
  put("f.dat", "NEW CONTENTS");  // behind the services' back
  int b = pc::dosopen("F.DAT", Access::read);
  EXPECT_EQ(readall(b), "NEW CONTENTS");
  EXPECT_EQ(readat(a, 0, 100), "NEW CONTENTS");
  pc::dosclose(a);
  pc::dosclose(b);
  // Delete and create again: a new file under the old name.
  pc::dosdelete("F.DAT");
  int c = pc::doscreate("f.dat");
  EXPECT_EQ(readall(c), "");
  pc::dosclose(c);
}

TEST_F(PageCache, EndOfFileMovesWithWrites) {
  put("f.dat", "12345");
  int h = pc::dosopen("F.DAT", Access::readwrite);
  EXPECT_EQ(cached(h, 3, 10), "45");
  ASSERT_EQ(pc::pagecachestats().pages, 1u) << "the last page is cached, short";
  EXPECT_EQ(readat(h, 5, 10), "");
  EXPECT_EQ(readat(h, 50, 10), "");
  EXPECT_EQ(pc::dosseek(h, 0, Whence::end), 5);
  EXPECT_EQ(pc::doswrite(h, "678", 3), 3);
  EXPECT_EQ(readat(h, 3, 10), "45678");
  // A write two pages further leaves zeros in between, also in the page
  // cached while it was the last.
  long far = static_cast<long>(2 * page + 10);
  ASSERT_EQ(pc::dosseek(h, far, Whence::set), far);
  ASSERT_EQ(pc::doswrite(h, "end", 3), 3);
  std::string want = "12345678" + std::string(2 * page + 2, '\0') + "end";
  EXPECT_EQ(readat(h, 0, 3 * page), want);
  EXPECT_EQ(pc::dosseek(h, 0, Whence::end), far + 3);
  EXPECT_EQ(get("f.dat"), want);
  pc::dosclose(h);
}

// When the cache is full the page read most lately stays and one not read
// since goes.
TEST_F(PageCache, APageReadLatelyOutlivesOneNot) {
  pc::pagecachelimit(2 * page);
  std::string model = pattern(3 * page, 'a');
  put("f.dat", model);
  int h = pc::dosopen("F.DAT", Access::read);
  cached(h, 0, 10);
  cached(h, static_cast<long>(page), 10);
  readat(h, 5, 10);  // page 0 read again
  readat(h, 5, 10);
  EXPECT_EQ(cached(h, static_cast<long>(2 * page), 10), model.substr(2 * page, 10));
  ASSERT_EQ(pc::pagecachestats().pages, 2u);
  pc::PageCacheStats before = pc::pagecachestats();
  EXPECT_EQ(readat(h, 0, 10), model.substr(0, 10));
  EXPECT_EQ(readat(h, static_cast<long>(2 * page), 10), model.substr(2 * page, 10));
  EXPECT_EQ(pc::pagecachestats().misses, before.misses) << "pages 0 and 2 are held";
  EXPECT_EQ(readat(h, static_cast<long>(page), 10), model.substr(page, 10));
  EXPECT_EQ(pc::pagecachestats().misses, before.misses + 1) << "page 1 went";
  pc::dosclose(h);
}

// A page buffer used again for the short last page must not show what it
// held before once a write further on makes that part of the file a hole.
TEST_F(PageCache, ReusedPageIsCleanPastTheEnd) {
  pc::pagecachelimit(page);
  put("f.dat", pattern(page + 10, 'a'));
  int h = pc::dosopen("F.DAT", Access::readwrite);
  cached(h, 0, 100);
  cached(h, static_cast<long>(page), 100);
  ASSERT_EQ(pc::pagecachestats().pages, 1u);
  pc::dosseek(h, static_cast<long>(2 * page), Whence::set);
  ASSERT_EQ(pc::doswrite(h, "x", 1), 1);
  EXPECT_EQ(readat(h, static_cast<long>(page), page + 1),
            pattern(page + 10, 'a').substr(page) + std::string(page - 10, '\0') + "x");
  pc::dosclose(h);
}

TEST_F(PageCache, AFileGrowingBehindOurBackIsReadToItsNewEnd) {
  put("log.txt", "first ");
  int h = pc::dosopen("LOG.TXT", Access::read);
  EXPECT_EQ(cached(h, 0, 100), "first ");
  ASSERT_EQ(pc::pagecachestats().pages, 1u);
  std::ofstream("log.txt", std::ios::app) << "second";
  EXPECT_EQ(readall(h), "second");
  std::ofstream("log.txt", std::ios::app) << "third";
  EXPECT_EQ(pc::dosseek(h, 0, Whence::end), 17);
  pc::dosclose(h);
}

TEST_F(PageCache, InjectedFailuresStillFail) {
  put("f.dat", "cached");
  int h = pc::dosopen("F.DAT", Access::read);
  EXPECT_EQ(cached(h, 0, 10), "cached");
  ASSERT_EQ(pc::pagecachestats().pages, 1u);
  pc::faultfailnth(pc::FaultOp::read, 1);
  char buf[8];
  pc::dosseek(h, 0, Whence::set);
  errno = 0;
  EXPECT_EQ(pc::dosread(h, buf, sizeof buf), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(readall(h), "cached") << "a failed read does not move the position";
  pc::dosclose(h);
}

TEST_F(PageCache, SeeksOutOfRangeFail) {
  put("f.dat", "abc");
  int h = pc::dosopen("F.DAT", Access::read);
  pc::dosseek(h, 2, Whence::set);
  errno = 0;
  EXPECT_EQ(pc::dosseek(h, -3, Whence::current), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(pc::dosseek(h, -4, Whence::end), -1);
  EXPECT_EQ(pc::dosseek(h, 0x7fffffffffffffffL, Whence::current), -1);
  EXPECT_EQ(readall(h), "c") << "the position stays where it was";
  EXPECT_EQ(pc::dosseek(h, -1, Whence::end), 2);
  pc::dosclose(h);
}

// Sets a file's times some seconds into the past, as a file left alone
// for a while has them.
void age(const std::string& path, int seconds) {
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  timespec times[2] = {st.st_atim, st.st_mtim};
  times[0].tv_sec -= seconds;
  times[1].tv_sec -= seconds;
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct stat statof(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

TEST_F(PageCache, PagesOutliveTheCloseOfAFileLeftUnchanged) {
  std::string model = pattern(2 * page, 'a');
  put("f.dat", model);
  age("f.dat", 10);
  int h = pc::dosopen("F.DAT", Access::read);
  EXPECT_EQ(readall(h), model);
  pc::dosclose(h);
  pc::PageCacheStats before = pc::pagecachestats();
  h = pc::dosopen("F.DAT", Access::read);
  EXPECT_EQ(readall(h), model);
  EXPECT_EQ(pc::pagecachestats().misses, before.misses) << "the reopened file is read from memory";
  pc::dosclose(h);
}

// Another program changes the file between a close and the next open: in
// size, in contents within the same clock tick as its last change, or in
// contents with its modification time put back. Each is read afresh.
TEST_F(PageCache, AFileChangedBetweenCloseAndOpenIsReadAfresh) {
  struct Case {
    const char* name;
    bool aged;  // the file's times lie well in the past when first read
    std::string now;
    bool restoretime;
  };
  const Case cases[] = {
      {"longer", true, "old contents, and more", false},
      {"same size, same tick", false, "NEW CONTENTS", false},
      {"same size, time put back", true, "NEW CONTENTS", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::dosreset();
    put("f.dat", "old contents");
    if (c.aged) age("f.dat", 10);
    struct stat was = statof("f.dat");
    int h = pc::dosopen("F.DAT", Access::read);
    ASSERT_EQ(readall(h), "old contents");
    pc::dosclose(h);
    put("f.dat", c.now);
    if (c.restoretime) {
      timespec times[2] = {was.st_atim, was.st_mtim};
      ASSERT_EQ(utimensat(AT_FDCWD, "f.dat", times, 0), 0);
    }
    h = pc::dosopen("F.DAT", Access::read);
    EXPECT_EQ(readall(h), c.now);
    pc::dosclose(h);
  }
}

// A file this program has written and still holds open keeps its pages
// when it is opened once more (as a flush reopens it), however recent the
// write; a handle on a file another program wrote gets no such trust
// (AnOpenNeverSeesStalePages).
TEST_F(PageCache, OurOwnFileOpenedAgainWhileOpenKeepsItsPages) {
  std::string model = pattern(2 * page, 'a');
  put("f.dat", model);
  int h = pc::dosopen("F.DAT", Access::readwrite);
  pc::dosdefer(h);
  ASSERT_EQ(pc::doswrite(h, "new", 3), 3);
  model.replace(0, 3, "new");
  EXPECT_EQ(readat(h, 0, model.size()), model);
  ASSERT_EQ(pc::dosflush(h), 0);
  const pc::PageCacheStats before = pc::pagecachestats();
  int again = pc::dosopen("F.DAT", Access::readwrite);
  pc::dosclose(h);
  EXPECT_EQ(readat(again, 0, model.size()), model);
  EXPECT_EQ(pc::pagecachestats().misses, before.misses);
  pc::dosclose(again);
}

TEST_F(PageCache, DeferredWritesReachTheDiskAtTheFlushInFileOrder) {
  std::string model = pattern(4 * page, 'a');
  put("f.dat", model);
  int h = pc::dosopen("F.DAT", Access::readwrite);
  int r = pc::dosopen("f.dat", Access::read);
  ASSERT_EQ(pc::dosdefer(h), 0);
  // Pages 2 and 3 whole, then a few bytes of page 0 and a few past the end.
  std::string big = pattern(2 * page, 'q');
  ASSERT_EQ(pc::dosseek(h, 2 * page, Whence::set), static_cast<long>(2 * page));
  ASSERT_EQ(pc::doswrite(h, big.data(), big.size()), static_cast<long>(big.size()));
  ASSERT_EQ(pc::dosseek(h, 100, Whence::set), 100);
  ASSERT_EQ(pc::doswrite(h, "head", 4), 4);
  ASSERT_EQ(pc::dosseek(h, 4 * page, Whence::set), static_cast<long>(4 * page));
  ASSERT_EQ(pc::doswrite(h, "tail", 4), 4);
  model.replace(2 * page, big.size(), big);
  model.replace(100, 4, "head");
  model += "tail";
  EXPECT_EQ(get("f.dat"), pattern(4 * page, 'a')) << "nothing written yet";
  EXPECT_EQ(readat(r, 0, model.size()), model) << "every handle sees the writes";
  EXPECT_EQ(pc::dosseek(r, 0, Whence::end), static_cast<long>(model.size()));
  pc::faultreset();
  ASSERT_EQ(pc::dosflush(h), 0);
  EXPECT_EQ(get("f.dat"), model);
  EXPECT_EQ(pc::faultcount(pc::FaultOp::write), 2) << "page 0, then pages 2 to 4 in one gathered write";
  EXPECT_EQ(pc::dosflush(h), 0);
  EXPECT_EQ(pc::faultcount(pc::FaultOp::write), 2) << "nothing left to write";
  pc::dosclose(r);
  pc::dosclose(h);
}

TEST_F(PageCache, DeferredWritesGoOutAtCloseAndAFailureIsReported) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    pc::dosreset();
    put("f.dat", "0123456789");
    int h = pc::dosopen("F.DAT", Access::readwrite);
    pc::dosdefer(h);
    ASSERT_EQ(pc::dosseek(h, 4, Whence::set), 4);
    ASSERT_EQ(pc::doswrite(h, "ab", 2), 2);
    if (fail) pc::faultfailnth(pc::FaultOp::write, 1);
    errno = 0;
    EXPECT_EQ(pc::dosclose(h), fail ? -1 : 0);
    if (fail) {
      EXPECT_EQ(errno, ENOSPC);
    }
    EXPECT_EQ(get("f.dat"), fail ? "0123456789" : "0123ab6789");
    h = pc::dosopen("F.DAT", Access::read);
    EXPECT_EQ(readall(h), get("f.dat")) << "the cache holds what the disk does";
    pc::dosclose(h);
  }
}

// A page whose deferred bytes are evicted goes to the disk then; a failure
// of that write is reported by the next flush, and the disk keeps its bytes.
TEST_F(PageCache, EvictedDeferredPagesAreWrittenAndTheirFailureReported) {
  pc::pagecachelimit(page);
  std::string model = pattern(3 * page, 'a');
  put("f.dat", model);
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    int h = pc::dosopen("F.DAT", Access::readwrite);
    pc::dosdefer(h);
    ASSERT_EQ(pc::doswrite(h, "XY", 2), 2);
    if (fail) pc::faultfailnth(pc::FaultOp::write, 1);
    EXPECT_EQ(readat(h, static_cast<long>(2 * page), 4), model.substr(2 * page, 4));  // evicts page 0
    if (!fail) model.replace(0, 2, "XY");
    EXPECT_EQ(get("f.dat"), model);
    EXPECT_EQ(pc::dosflush(h), fail ? -1 : 0);
    EXPECT_EQ(pc::dosflush(h), 0) << "reported once";
    EXPECT_EQ(readat(h, 0, 4), model.substr(0, 4));
    pc::dosclose(h);
  }
}

// A program that ends without closing: exit() writes the deferred bytes, a
// crash (here _exit) loses them and the disk keeps what it had.
TEST_F(PageCache, ExitWritesDeferredBytesACrashLosesThem) {
  for (bool crash : {false, true}) {
    SCOPED_TRACE(crash);
    put("f.dat", "0123456789");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int h = pc::dosopen("F.DAT", Access::readwrite);
      pc::dosdefer(h);
      pc::doswrite(h, "ab", 2);
      if (crash) _exit(0);
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(get("f.dat"), crash ? "0123456789" : "ab23456789");
  }
}

// Random reads, writes and seeks on two handles of one file against a model,
// with a cache far smaller than the file so that pages come and go.
TEST_F(PageCache, RandomTrafficAgreesWithTheDisk) {
  for (std::size_t limit : {std::size_t{0}, 3 * page, std::size_t{8} << 20}) {
   for (bool deferred : {false, true}) {
    SCOPED_TRACE(deferred ? "one handle defers its writes" : "writes through");
    pc::dosreset();
    pc::pagecachelimit(limit);
    std::string model = pattern(10 * page + 123, 'A');
    put("r.dat", model);
    int h[2] = {pc::dosopen("R.DAT", Access::readwrite), pc::dosopen("r.dat", Access::readwrite)};
    if (deferred) pc::dosdefer(h[0]);
    long pos[2] = {0, 0};
    std::mt19937 rng(7);
    for (int step = 0; step < 3000; ++step) {
      int k = static_cast<int>(rng() % 2);
      long at = static_cast<long>(rng() % (model.size() + 2 * page));
      std::size_t n = rng() % 3 == 0 ? rng() % (3 * page) : rng() % 64;
      ASSERT_EQ(pc::dosseek(h[k], at, Whence::set), at);
      pos[k] = at;
      if (rng() % 4 == 0) {
        std::string bytes = pattern(n, static_cast<char>('a' + step % 26));
        ASSERT_EQ(pc::doswrite(h[k], bytes.data(), n), static_cast<long>(n));
        std::size_t end = static_cast<std::size_t>(at) + n;
        if (n > 0 && model.size() < end) model.resize(end, '\0');
        if (n > 0) model.replace(static_cast<std::size_t>(at), n, bytes);
      } else {
        std::string got(n, '\0');
        long r = pc::dosread(h[k], got.data(), n);
        ASSERT_GE(r, 0);
        got.resize(static_cast<std::size_t>(r));
        std::string want = static_cast<std::size_t>(pos[k]) < model.size()
                               ? model.substr(static_cast<std::size_t>(pos[k]), n) : "";
        std::size_t diff = 0;
        while (diff < std::min(got.size(), want.size()) && got[diff] == want[diff]) ++diff;
        ASSERT_TRUE(got == want) << "limit " << limit << " step " << step << " at " << at << " n " << n
                                 << " got " << got.size() << " want " << want.size() << " first difference " << diff;
      }
      ASSERT_LE(pc::pagecachestats().pages * page, limit);
      if (step % 500 == 0) {
        ASSERT_EQ(pc::dosflush(h[0]), 0);
        ASSERT_TRUE(get("r.dat") == model) << "limit " << limit << " step " << step;
      }
    }
    ASSERT_EQ(pc::dosflush(h[0]), 0);
    EXPECT_TRUE(get("r.dat") == model) << "limit " << limit;
    EXPECT_TRUE(readat(h[0], 0, model.size()) == model) << "one large read, past the cache";
    pc::dosclose(h[0]);
    pc::dosclose(h[1]);
   }
  }
}

}  // namespace
