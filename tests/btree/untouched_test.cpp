// What reaches the files: a record file only read is left exactly as it
// was, one opened for reading only can be read when its files refuse
// writing and refuses every change, and a run that ends between the first
// change and the flush leaves a file that the next open refuses.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "btree_fixture.h"
#include "common/filesnapshot.h"

namespace {

const char* const files[] = {"T.dt", "T.nx0", "T.nx1"};

class Untouched : public BtreeDir {
 protected:
  void SetUp() override {
    BtreeDir::SetUp();
    IndexDesc d[] = {{0, 4, 4}, {4, 1, 0x80}, {-1, 0, 0}};
    ASSERT_EQ(btCreate("T", 16, d, 0), 1);
    int h = btOpen("T");
    for (std::uint32_t k = 1; k <= 40; ++k) ASSERT_EQ(btAdd(h, rec32(k * 3, 16, static_cast<std::uint8_t>(k % 5)).data()), 1);
    ASSERT_EQ(btClose(h), 1);
    ASSERT_TRUE(agefiles({std::begin(files), std::end(files)}));
  }
  static Snapshots state() { return snapshot({std::begin(files), std::end(files)}); }
  // Every way of reading: finding, stepping both ways, another index, counting.
  static void readall(int h) {
    std::vector<std::uint8_t> r = rec32(50);
    ASSERT_EQ(btFind(h, r.data()), 1);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(btNext(h, r.data()), 1);
    ASSERT_EQ(btSelect(h, 1), 1);
    ASSERT_EQ(btPrev(h, r.data()), 1);
    r = rec32(9);
    ASSERT_EQ(btRead(h, r.data()), 1);
    ASSERT_EQ(btSize(h), 40);
    ASSERT_EQ(btSync(h), 1);
  }
};

TEST_F(Untouched, ReadingLeavesEveryFileAsItWas) {
  for (bool readonly : {false, true}) {
    SCOPED_TRACE(readonly ? "btOpenRead" : "btOpen");
    auto before = state();
    int h = readonly ? btOpenRead("T", dataExt, indexExt) : btOpen("T");
    ASSERT_EQ(h, 1) << btErrText();
    readall(h);
    EXPECT_EQ(btClose(h), 1);
    EXPECT_TRUE(state() == before);
  }
}

TEST_F(Untouched, AChangedFileIsWrittenAsBefore) {
  auto before = state();
  int h = btOpen("T");
  std::vector<std::uint8_t> r = rec32(9);
  ASSERT_EQ(btRead(h, r.data()), 1);
  r[8] = 0x77;  // no key changes: only the data file is written
  ASSERT_EQ(btWrite(h, r.data()), 1);
  EXPECT_EQ(btClose(h), 1);
  auto after = state();
  EXPECT_FALSE(after["T.dt"] == before["T.dt"]);
  EXPECT_EQ(le16(after["T.dt"].bytes, 10), 0) << "updating cleared";
  EXPECT_EQ(le16(after["T.dt"].bytes, 194), le16(before["T.dt"].bytes, 194) + 1) << "open count stored";
  EXPECT_EQ(static_cast<std::uint8_t>(after["T.dt"].bytes[198 + 3 * 16 + 8]), 0x77);
  EXPECT_TRUE(after["T.nx0"] == before["T.nx0"]);
  EXPECT_TRUE(after["T.nx1"] == before["T.nx1"]);
}

// Files without write permission cannot be opened for writing, even by a
// privileged user (the DOS layer's read-only attribute); btOpenRead reads
// them, and every change fails with the record manager's error.
TEST_F(Untouched, OpenForReadingOnlyReadsWhatRefusesWritingAndChangesNothing) {
  for (const char* f : files) ASSERT_EQ(chmod(f, 0444), 0);
  auto before = state();
  EXPECT_EQ(btOpen("T"), -1);
  int h = btOpenRead("T", dataExt, indexExt);
  ASSERT_EQ(h, 1) << btErrText();
  readall(h);
  sound(h);
  std::vector<std::uint8_t> r = rec32(9);
  ASSERT_EQ(btRead(h, r.data()), 1);
  const int current = btCurrent(h, nullptr);
  struct Change {
    const char* name;
    int (*run)(int handle, std::vector<std::uint8_t>& current);
  };
  const Change changes[] = {
      {"btAdd", [](int f, std::vector<std::uint8_t>&) { return btAdd(f, rec32(1000).data()); }},
      {"btWrite", [](int f, std::vector<std::uint8_t>& rr) { rr[8] = 1; return btWrite(f, rr.data()); }},
      {"btDelete", [](int f, std::vector<std::uint8_t>&) { return btDelete(f); }},
      {"btAddInx", [](int f, std::vector<std::uint8_t>&) { return btAddInx(f, 8, 2, 0, nullptr); }},
      {"btDelInx", [](int f, std::vector<std::uint8_t>&) { return btDelInx(f, 1); }},
  };
  for (const Change& c : changes) {
    EXPECT_EQ(c.run(h, r), -1) << c.name;
    EXPECT_EQ(std::string(btErrText()), std::string(c.name) + ": opened for reading only");
  }
  EXPECT_EQ(btCurrent(h, nullptr), current) << "the current record stays";
  EXPECT_EQ(btSize(h), 40);
  EXPECT_EQ(btClose(h), 1);
  EXPECT_TRUE(state() == before);
  EXPECT_FALSE(exists("T.nx2"));
}

TEST_F(Untouched, OpenForReadingOnlyStillRefusesAFileLeftUnflushed) {
  std::string d = get("T.dt");
  setle16(d, 10, 1);
  put("T.dt", d);
  EXPECT_EQ(btOpenRead("T", dataExt, indexExt), -1);
  EXPECT_STREQ(btErrText(), "btOpenRead: ");
}

// A run that ends after the first change and before the flush, whether by
// a crash (_exit) or by exit() without closing, leaves the record file
// marked as being changed: the next open refuses it, never reads a half
// written tree as sound.
TEST_F(Untouched, ARunEndingBeforeTheFlushLeavesTheFileRefused) {
  std::map<std::string, std::string> golden;
  for (const char* f : files) golden[f] = get(f);
  for (bool crash : {true, false}) {
    SCOPED_TRACE(crash ? "crash" : "exit");
    for (const auto& [f, bytes] : golden) put(f, bytes);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int h = btOpen("T");
      for (std::uint32_t k = 1000; k < 1400; ++k) btAdd(h, rec32(k).data());
      if (crash) _exit(0);
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    btReset();
    pc::dosreset();
    EXPECT_EQ(btOpen("T"), -1);
    EXPECT_EQ(le16(get("T.dt"), 10), 1);
  }
}

}  // namespace
