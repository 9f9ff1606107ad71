// The files the sample writer leaves: read back raw at the documented
// offsets and through the record manager.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "btree/btree.h"
#include "common/tempdir.h"
#include "generate.h"
#include "write.h"

using namespace sampledb;

namespace {

// A file that cannot be opened gives an empty vector, so callers compare the size before they
// index into it.
std::vector<std::uint8_t> slurp(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The top byte is widened before its shift, because a value of 0x80 or more would not fit a signed
// int there.
std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

class SampleFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary directory comes first because the files are written and read back by bare
    // name; each test gets a new set of files.
    tmp.emplace("sampledb");
    o.seed = 3;
    o.month = 1;
    o.year = 2027;
    set = generate(o);
    std::string error;
    ASSERT_EQ(writeset(set, CALGEN_SOURCE_DIR "/data/orrery.hlp", error), 1) << error;
  }
  void TearDown() override { tmp.reset(); }
  std::optional<TempDir> tmp;
  Options o;
  SampleSet set;
};

}  // namespace

TEST_F(SampleFiles, HeaderFilesAreTheRecordsBuilt) {
  for (const Database& d : set.databases) {
    const std::vector<std::uint8_t> bytes = slurp(d.name + ".hdr");
    const HeaderBytes want = headerrecord(d.header);
    ASSERT_EQ(bytes.size(), headerlen);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), want.begin())) << d.name;
  }
  EXPECT_EQ(slurp("orrery.hlp"), slurp(CALGEN_SOURCE_DIR "/data/orrery.hlp"));
}

TEST_F(SampleFiles, ContactRecordsLiveAndDeletedAtTheirOffsets) {
  for (const Database& d : set.databases) {
    const std::vector<std::uint8_t> bytes = slurp(d.name + ".dt");
    // The file starts with 198 bytes of its own header and one record ahead of the contacts.
    // Contact k therefore lies at 198 + (k + 1) * 1932, which is 2130 for contact 0. Deleted
    // contacts keep their place, so they count in the size but not among the live records.
    ASSERT_EQ(bytes.size(), 198 + (d.contacts.size() + 1) * contactlen) << d.name;
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 1932) << "record length in the file header";
    EXPECT_EQ(le32(&bytes[12]), d.contacts.size() + 1 - d.deleted.size()) << "live records";
    for (std::size_t k = 0; k < d.contacts.size(); ++k) {
      const std::uint8_t* rec = &bytes[198 + (k + 1) * contactlen];
      const bool deleted = std::find(d.deleted.begin(), d.deleted.end(), static_cast<int>(k)) != d.deleted.end();
      if (deleted) {
        // The literal is split because d and e are hexadecimal digits and would otherwise be read
        // as part of the \x1b escape.
        EXPECT_EQ(std::memcmp(rec, "\x1b" "del\x1b", 5), 0) << d.name << " contact " << k;
      } else {
        const ContactBytes want = contactrecord(d.contacts[k]);
        EXPECT_EQ(std::memcmp(rec, want.data(), contactlen), 0) << d.name << " contact " << k;
      }
    }
  }
}

TEST_F(SampleFiles, ReminderFileInWhenOrderThroughTheRecordManager) {
  // The extensions are globals that the record manager uses to form its file names, so they must
  // be set before btOpen.
  dataExt = ".rem";
  indexExt = ".re";
  const int h = btOpen("C");
  ASSERT_GT(h, 0) << btErrText();
  ReminderBytes rec{};
  ASSERT_EQ(btStart(h, rec.data()), 1);
  // Starts at one because btStart has already delivered the first record.
  std::size_t count = 1;
  std::uint32_t last = le32(rec.data());
  // A status of -1 ends the walk even when btNext returned 1, so that record is not counted.
  while (btNext(h, rec.data()) == 1 && btStatus() != -1) {
    // Equal stamps are allowed, since several reminders can share a date and time.
    EXPECT_GE(le32(rec.data()), last);
    last = le32(rec.data());
    ++count;
  }
  EXPECT_EQ(count, set.reminders.size());
  EXPECT_EQ(btSize(h), static_cast<std::int32_t>(set.reminders.size()));
  EXPECT_EQ(btClose(h), 1);
  const std::vector<std::uint8_t> index = slurp("C.re0");
  EXPECT_EQ(index[0] | index[1] << 8, 7) << "4-byte key and the duplicate suffix";
  EXPECT_EQ(index[91], 1) << "duplicates allowed";
}

// SetUp has already written this set to the same directory, so the second attempt must be refused
// with a message.
TEST_F(SampleFiles, ExistingFilesAreNotOverwritten) {
  std::string error;
  EXPECT_EQ(writeset(set, CALGEN_SOURCE_DIR "/data/orrery.hlp", error), 0);
  EXPECT_NE(error.find("exists already"), std::string::npos) << error;
}
