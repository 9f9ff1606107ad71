// The read cache behind dosread/doswrite/dosseek: what the caller reads is
// always what the disk holds, and what the caller writes is on the disk at
// once.
#include <cerrno>
#include <random>

#include "dos_fixture.h"
#include "pc/filecache.h"

namespace {

using pc::Access;
using pc::Whence;

// Has to agree with the page size of the cache: the tests work out page counts and boundaries from
// it.
constexpr std::size_t page = 4096;

// The bytes repeat every 251, which does not divide the page size. The same offset in the next
// page is 80 steps further on (4096 % 251), so data served from the wrong page shows up.
std::string pattern(std::size_t n, char seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + static_cast<char>(i % 251));
  return s;
}

class DosCache : public DosDir {
 protected:
  std::string readat(int h, long pos, std::size_t n) {
    EXPECT_EQ(pc::dosseek(h, pos, Whence::set), pos);
    std::string out(n, '\0');
    long got = pc::dosread(h, out.data(), n);
    // A short read at the end of the file gives a shorter string. A failed read gives an empty
    // one, so tests that care about the error call `dosread` themselves.
    out.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return out;
  }
  // The same read twice: a page enters the cache on its second miss.
  std::string cached(int h, long pos, std::size_t n) {
    // Only the second result is returned. When the cache has room, a third read of the same range
    // should then come from memory.
    readat(h, pos, n);
    return readat(h, pos, n);
  }
};

TEST_F(DosCache, RepeatedReadsComeFromMemory) {
  put("f.dat", pattern(3 * page, 'a'));
  // Names are matched without regard to case: F.DAT opens the f.dat written above.
  int h = pc::dosopen("F.DAT", Access::read);
  readat(h, 10, 100);
  EXPECT_EQ(pc::cachestats().pages, 0u) << "a page read once stays out of the cache";
  readat(h, 10, 100);
  EXPECT_EQ(pc::cachestats().pages, 1u) << "read again, it is kept";
  pc::CacheStats first = pc::cachestats();
  // Another range than before, but within the same page, so it has to be a hit: whole pages are
  // kept, not the ranges asked for.
  EXPECT_EQ(readat(h, 20, 50), pattern(3 * page, 'a').substr(20, 50));
  pc::CacheStats second = pc::cachestats();
  EXPECT_EQ(second.misses, first.misses);
  EXPECT_GT(second.hits, first.hits);
  pc::dosclose(h);
  EXPECT_EQ(pc::cachestats().pages, 0u) << "the last close frees the file's pages";
}

TEST_F(DosCache, WritesGoToTheDiskAtOnceAndReachEveryHandle) {
  std::string model = pattern(2 * page + 100, 'a');
  put("f.dat", model);
  int a = pc::dosopen("f.dat", Access::read);
  // The same file under another spelling of its name. Both handles must share the cached pages for
  // the last read through `a` to be right.
  int b = pc::dosopen("F.DAT", Access::readwrite);
  EXPECT_EQ(cached(a, 0, model.size()), model);
  EXPECT_EQ(pc::cachestats().pages, 3u);
  // The four bytes land at 4094 to 4097, two in page 0 and two in page 1, both of which are cached
  // at this point.
  ASSERT_EQ(pc::dosseek(b, page - 2, Whence::set), static_cast<long>(page - 2));
  ASSERT_EQ(pc::doswrite(b, "WXYZ", 4), 4);  // across a page boundary
  model.replace(page - 2, 4, "WXYZ");
  EXPECT_EQ(get("f.dat"), model) << "written through before any close";
  EXPECT_EQ(readat(a, 0, model.size()), model);
  pc::dosclose(a);
  pc::dosclose(b);
}

TEST_F(DosCache, AnOpenNeverSeesStalePages) {
  put("f.dat", "old contents");
  int a = pc::dosopen("F.DAT", Access::read);
  EXPECT_EQ(cached(a, 0, 100), "old contents");
  ASSERT_EQ(pc::cachestats().pages, 1u);
  // The new contents are as long as the old, so the file size cannot give the change away.
  put("f.dat", "NEW CONTENTS");  // behind the services' back
  int b = pc::dosopen("F.DAT", Access::read);
  EXPECT_EQ(readall(b), "NEW CONTENTS");
  // The older handle sees the new contents too, since the open of `b` made the pages they share
  // fresh.
  EXPECT_EQ(readat(a, 0, 100), "NEW CONTENTS");
  pc::dosclose(a);
  pc::dosclose(b);
  // Delete and create again: a new file under the old name.
  pc::dosdelete("F.DAT");
  // Nothing of the deleted file may show through here, neither its pages nor its length.
  int c = pc::doscreate("f.dat");
  EXPECT_EQ(readall(c), "");
  pc::dosclose(c);
}

TEST_F(DosCache, EndOfFileMovesWithWrites) {
  put("f.dat", "12345");
  int h = pc::dosopen("F.DAT", Access::readwrite);
  EXPECT_EQ(cached(h, 3, 10), "45");
  ASSERT_EQ(pc::cachestats().pages, 1u) << "the last page is cached, short";
  EXPECT_EQ(readat(h, 5, 10), "");
  EXPECT_EQ(readat(h, 50, 10), "");
  // The seek also places the write that follows: 678 goes in at offset 5 and extends the short
  // page already cached.
  EXPECT_EQ(pc::dosseek(h, 0, Whence::end), 5);
  EXPECT_EQ(pc::doswrite(h, "678", 3), 3);
  EXPECT_EQ(readat(h, 3, 10), "45678");
  // A write two pages further leaves zeros in between, also in the page
  // cached while it was the last.
  long far = static_cast<long>(2 * page + 10);
  ASSERT_EQ(pc::dosseek(h, far, Whence::set), far);
  ASSERT_EQ(pc::doswrite(h, "end", 3), 3);
  // The file holds 8 bytes and the write starts at 8202, so 8194 zeros lie between: two pages and
  // 2 bytes.
  std::string want = "12345678" + std::string(2 * page + 2, '\0') + "end";
  EXPECT_EQ(readat(h, 0, 3 * page), want);
  EXPECT_EQ(pc::dosseek(h, 0, Whence::end), far + 3);
  EXPECT_EQ(get("f.dat"), want);
  pc::dosclose(h);
}

// When the cache is full the page read most lately stays and one not read
// since goes.
TEST_F(DosCache, APageReadLatelyOutlivesOneNot) {
  pc::cachelimit(2 * page);
  std::string model = pattern(3 * page, 'a');
  put("f.dat", model);
  int h = pc::dosopen("F.DAT", Access::read);
  cached(h, 0, 10);
  cached(h, static_cast<long>(page), 10);
  // Without this read page 0 would be the one unused for longest and would go instead of page 1
  // when page 2 comes in.
  readat(h, 5, 10);  // page 0 read again
  EXPECT_EQ(cached(h, static_cast<long>(2 * page), 10), model.substr(2 * page, 10));
  ASSERT_EQ(pc::cachestats().pages, 2u);
  pc::CacheStats before = pc::cachestats();
  EXPECT_EQ(readat(h, 0, 10), model.substr(0, 10));
  EXPECT_EQ(readat(h, static_cast<long>(2 * page), 10), model.substr(2 * page, 10));
  EXPECT_EQ(pc::cachestats().misses, before.misses) << "pages 0 and 2 are held";
  EXPECT_EQ(readat(h, static_cast<long>(page), 10), model.substr(page, 10));
  EXPECT_EQ(pc::cachestats().misses, before.misses + 1) << "page 1 went";
  pc::dosclose(h);
}

// A page buffer used again for the short last page must not show what it
// held before once a write further on makes that part of the file a hole.
TEST_F(DosCache, ReusedPageIsCleanPastTheEnd) {
  // With room for a single page, page 1 has to take the place of page 0, whose 4096 bytes of
  // pattern must not show behind the 10 bytes of page 1.
  pc::cachelimit(page);
  put("f.dat", pattern(page + 10, 'a'));
  int h = pc::dosopen("F.DAT", Access::readwrite);
  cached(h, 0, 100);
  cached(h, static_cast<long>(page), 100);
  ASSERT_EQ(pc::cachestats().pages, 1u);
  pc::dosseek(h, static_cast<long>(2 * page), Whence::set);
  ASSERT_EQ(pc::doswrite(h, "x", 1), 1);
  // The read gives the 10 bytes the file had, 4086 zeros for the hole up to the page boundary, and
  // the x: 4097 bytes in all.
  EXPECT_EQ(readat(h, static_cast<long>(page), page + 1),
            pattern(page + 10, 'a').substr(page) + std::string(page - 10, '\0') + "x");
  pc::dosclose(h);
}

TEST_F(DosCache, AFileGrowingBehindOurBackIsReadToItsNewEnd) {
  put("log.txt", "first ");
  int h = pc::dosopen("LOG.TXT", Access::read);
  EXPECT_EQ(cached(h, 0, 100), "first ");
  ASSERT_EQ(pc::cachestats().pages, 1u);
  std::ofstream("log.txt", std::ios::app) << "second";
  // The handle still stands at 6, where the first read ended, so only the appended text comes
  // back.
  EXPECT_EQ(readall(h), "second");
  std::ofstream("log.txt", std::ios::app) << "third";
  // 6 + 6 + 5 bytes: the end is that of the file on disk now, including text no read has seen yet.
  EXPECT_EQ(pc::dosseek(h, 0, Whence::end), 17);
  pc::dosclose(h);
}

TEST_F(DosCache, InjectedFailuresStillFail) {
  put("f.dat", "cached");
  int h = pc::dosopen("F.DAT", Access::read);
  EXPECT_EQ(cached(h, 0, 10), "cached");
  ASSERT_EQ(pc::cachestats().pages, 1u);
  // The next read must fail although its page is in memory, so a hit may not bypass the fault
  // injection. Only that one read fails, and `readall` below gets the contents.
  pc::faultfailnth(pc::FaultOp::read, 1);
  char buf[8];
  pc::dosseek(h, 0, Whence::set);
  errno = 0;
  EXPECT_EQ(pc::dosread(h, buf, sizeof buf), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(readall(h), "cached") << "a failed read does not move the position";
  pc::dosclose(h);
}

TEST_F(DosCache, SeeksOutOfRangeFail) {
  put("f.dat", "abc");
  int h = pc::dosopen("F.DAT", Access::read);
  // From position 2 of a 3 byte file, -3 leads to -1, and so does -4 from the end. The largest
  // long added to 2 would overflow, which must fail as well and not wrap round.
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

// Random reads, writes and seeks on two handles of one file against a model,
// with a cache far smaller than the file so that pages come and go.
TEST_F(DosCache, RandomTrafficAgreesWithTheDisk) {
  // Limit 0 keeps no page at all, 3 pages force constant replacement in a file of 11, and 8 MiB
  // holds the whole file.
  for (std::size_t limit : {std::size_t{0}, 3 * page, std::size_t{8} << 20}) {
    pc::dosreset();
    pc::cachelimit(limit);
    std::string model = pattern(10 * page + 123, 'A');
    put("r.dat", model);
    int h[2] = {pc::dosopen("R.DAT", Access::readwrite), pc::dosopen("r.dat", Access::readwrite)};
    long pos[2] = {0, 0};
    // The fixed seed, set anew for each limit, gives all three the same traffic and makes a
    // failing step repeatable.
    std::mt19937 rng(7);
    for (int step = 0; step < 3000; ++step) {
      int k = static_cast<int>(rng() % 2);
      // Positions reach up to two pages past the end, so some reads find nothing and some writes
      // leave a hole.
      long at = static_cast<long>(rng() % (model.size() + 2 * page));
      // About one transfer in three may span several pages, and the others stay below 64 bytes. A
      // length of 0 can occur too.
      std::size_t n = rng() % 3 == 0 ? rng() % (3 * page) : rng() % 64;
      ASSERT_EQ(pc::dosseek(h[k], at, Whence::set), at);
      pos[k] = at;
      if (rng() % 4 == 0) {
        std::string bytes = pattern(n, static_cast<char>('a' + step % 26));
        ASSERT_EQ(pc::doswrite(h[k], bytes.data(), n), static_cast<long>(n));
        std::size_t end = static_cast<std::size_t>(at) + n;
        // Growing the model with zeros first stands for the hole. A write of 0 bytes past the end
        // must not lengthen the file, hence the test of `n`.
        if (n > 0 && model.size() < end) model.resize(end, '\0');
        if (n > 0) model.replace(static_cast<std::size_t>(at), n, bytes);
      } else {
        std::string got(n, '\0');
        long r = pc::dosread(h[k], got.data(), n);
        ASSERT_GE(r, 0);
        got.resize(static_cast<std::size_t>(r));
        // `substr` throws when the start lies beyond the end, so reads from there are given an
        // empty string to match.
        std::string want = static_cast<std::size_t>(pos[k]) < model.size()
                               ? model.substr(static_cast<std::size_t>(pos[k]), n) : "";
        // Compared with == so that a failure prints the limit, step and position, not two strings
        // of up to 12287 bytes.
        ASSERT_TRUE(got == want) << "limit " << limit << " step " << step << " at " << at << " n " << n;
      }
      // Checked after each step, so the cache may not exceed its limit even for a moment between
      // calls. With limit 0 it must stay empty.
      ASSERT_LE(pc::cachestats().pages * page, limit);
    }
    EXPECT_TRUE(get("r.dat") == model) << "limit " << limit;
    EXPECT_TRUE(readat(h[0], 0, model.size()) == model) << "one large read, past the cache";
    pc::dosclose(h[0]);
    pc::dosclose(h[1]);
  }
}

}  // namespace
