// Every read and write an operation makes fails once in turn (and every
// write goes short once in turn). Each time the call must report failure,
// or report success with the change complete; and once the fault has
// passed, the record file closes, opens again, passes the checker and holds
// either the records it held before the call (failure) or those after it
// (success).
#include <functional>
#include <map>

#include "btree/records.h"
#include "btree_fixture.h"

namespace {

constexpr std::int16_t reclen = 24;

std::vector<std::uint8_t> rec(std::uint32_t id, const char* name, std::int16_t word) {
  std::vector<std::uint8_t> r(reclen, 0);
  for (std::size_t i = 0; i < 4; ++i) r[i] = static_cast<std::uint8_t>((id >> (8 * i)) & 0xFF);
  std::memcpy(r.data() + 4, name, std::min<std::size_t>(std::strlen(name), 8));
  r[12] = static_cast<std::uint8_t>(word & 0xFF);
  r[13] = static_cast<std::uint8_t>((word >> 8) & 0xFF);
  return r;
}

// What a record file holds: its index count and every record, by index 0.
struct Snapshot {
  int indices = 0;
  std::vector<std::vector<std::uint8_t>> records;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(int h) {
  Snapshot s;
  s.indices = fsys[h - 1].count;
  btSelect(h, 0);
  std::vector<std::uint8_t> r(reclen);
  if (btStart(h, r.data()) != 1) return s;
  do s.records.push_back(r);
  while (btNext(h, r.data()) == 1 && btStatus() != -1);
  return s;
}

struct Scenario {
  const char* name;
  std::function<void(int)> setup;
  std::function<int(int)> op;
  // Strict: a failure leaves the records as they were. Otherwise (an
  // operation on whole files, such as renumbering them) a failure may also
  // leave the change made, or a file that btOpen refuses with its error.
  bool strict = true;
};

enum class Fault { read, write, seek, shortwrite, sync };

class Faults : public BtreeDir {
 protected:
  std::map<std::string, std::string> golden;

  void SetUp() override {
    BtreeDir::SetUp();
    IndexDesc d[] = {{0, 4, 4}, {4, 8, 0x81}, {12, 2, 0x83}, {-1, 0, 0}};
    ASSERT_EQ(btCreate("F", reclen, d, 0), 1);
    int h = btOpen("F");
    const char* names[] = {"ann", "bob", "cy", "dee"};
    for (std::uint32_t i = 1; i <= 60; ++i)
      ASSERT_EQ(btAdd(h, rec(i * 10, names[i % 4], static_cast<std::int16_t>(i % 7 - 3)).data()), 1);
    // A few holes, so the free lists are in use.
    for (std::uint32_t id : {70u, 130u, 300u}) {
      std::vector<std::uint8_t> r = rec(id, "", 0);
      ASSERT_EQ(btRead(h, r.data()), 1);
      ASSERT_EQ(btDelete(h), 1);
    }
    ASSERT_EQ(btClose(h), 1);
    for (const char* f : {"F.dt", "F.nx0", "F.nx1", "F.nx2"}) golden[f] = get(f);
  }

  void restore() {
    for (int h = 1; h <= 4; ++h)
      if (fsys[h - 1].inuse) btClose(h);
    btReset();
    pc::faultreset();
    for (const char* f : {"F.nx3"}) std::filesystem::remove(f);
    for (const auto& [f, bytes] : golden) put(f, bytes);
  }

  static void arm(Fault f, long k) {
    switch (f) {
      case Fault::read: pc::faultfailnth(pc::FaultOp::read, k); break;
      case Fault::write: pc::faultfailnth(pc::FaultOp::write, k); break;
      case Fault::seek: pc::faultfailnth(pc::FaultOp::seek, k); break;
      case Fault::shortwrite: pc::faultshortwrite(k, 3); break;
      case Fault::sync: pc::faultfailnth(pc::FaultOp::sync, k); break;
    }
  }
  static long count(Fault f) {
    switch (f) {
      case Fault::read: return pc::faultcount(pc::FaultOp::read);
      case Fault::seek: return pc::faultcount(pc::FaultOp::seek);
      case Fault::sync: return pc::faultcount(pc::FaultOp::sync);
      default: return pc::faultcount(pc::FaultOp::write);
    }
  }

  // Runs the scenario clean, then once per fault point; gives the cases that broke.
  std::vector<std::string> drive(const Scenario& s, Fault f) {
    std::vector<std::string> broken;
    restore();
    int h = btOpen("F");
    Snapshot before = snapshot(h);
    restore();
    h = btOpen("F");
    s.setup(h);
    pc::faultreset();
    int clean = s.op(h);
    long points = count(f);
    btClose(h);
    h = btOpen("F");
    Snapshot after = snapshot(h);
    EXPECT_GT(points, 0) << s.name;
    for (long k = 1; k <= points; ++k) {
      restore();
      h = btOpen("F");
      s.setup(h);
      pc::faultreset();
      arm(f, k);
      int r = s.op(h);
      pc::faultreset();
      std::string where = std::string(s.name) + " fault " + std::to_string(static_cast<int>(f)) + " at " + std::to_string(k);
      bool closed = btClose(h) == 1;
      if (!closed && (r == clean || s.strict)) broken.push_back(where + ": close failed afterwards");
      h = btOpen("F");
      if (h != 1) {
        // Only a call that reported failure may leave a file that will not open.
        if (r == clean || s.strict || std::string(btErrText()).rfind("btOpen: ", 0) != 0)
          broken.push_back(where + ": reopen failed: " + btErrText());
        continue;
      }
      std::string fault = btVerify(h);
      Snapshot now = snapshot(h);
      if (!fault.empty()) broken.push_back(where + ": " + fault);
      else if (r == clean && !(now == after)) broken.push_back(where + ": reported success, change incomplete");
      else if (r != clean && !(now == before) && (s.strict || !(now == after)))
        broken.push_back(where + ": reported failure, file changed");
    }
    return broken;
  }

  void driveall(const Scenario& s, std::initializer_list<Fault> faults) {
    for (Fault f : faults) {
      std::vector<std::string> broken = drive(s, f);
      std::string all;
      for (const std::string& b : broken) all += b + "\n";
      EXPECT_TRUE(broken.empty()) << all;
    }
  }
};

void none(int) {}
void onrecord(int h) {
  std::vector<std::uint8_t> r = rec(200, "", 0);
  btSelect(h, 0);
  ASSERT_EQ(btRead(h, r.data()), 1);
}

const std::initializer_list<Fault> everyfault = {Fault::read, Fault::write, Fault::seek, Fault::shortwrite,
                                                 Fault::sync};

TEST_F(Faults, Add) {
  driveall({"btAdd", none, [](int h) { return btAdd(h, rec(205, "bob", 1).data()); }}, everyfault);
}

TEST_F(Faults, AddThatClashes) {
  // Found before anything is written: only reads to fail.
  driveall({"btAdd clash", none, [](int h) { return btAdd(h, rec(200, "bob", 1).data()); }}, {Fault::read, Fault::seek});
}

TEST_F(Faults, WriteChangingEveryKey) {
  driveall({"btWrite", onrecord, [](int h) { return btWrite(h, rec(555, "zed", -2).data()); }}, everyfault);
}

TEST_F(Faults, Delete) {
  driveall({"btDelete", onrecord, [](int h) { return btDelete(h); }}, everyfault);
}

TEST_F(Faults, AddIndex) {
  driveall({"btAddInx", none, [](int h) { return btAddInx(h, 5, 3, 0, nullptr); }}, everyfault);
}

TEST_F(Faults, DropIndex) {
  driveall({"btDelInx", none, [](int h) { return btDelInx(h, 1); }, false}, {Fault::read, Fault::write, Fault::seek});
}

// Flushing and closing write the changed nodes and the headers, each put on
// the disk before the header that clears the mark. A failure is reported;
// the file is then refused by btOpen (it stays marked as changing) or sound
// with the change made.
TEST_F(Faults, CloseAndSync) {
  auto added = [](int h) { ASSERT_EQ(btAdd(h, rec(205, "bob", 1).data()), 1); };
  const std::initializer_list<Fault> faults = {Fault::write, Fault::seek, Fault::shortwrite, Fault::sync};
  driveall({"btClose", added, [](int h) { return btClose(h); }, false}, faults);
  driveall({"btSync", added, [](int h) { return btSync(h); }, false}, faults);
}

// Each changed file reaches the disk three times: the mark that it is
// changing before the first change, then its records and nodes, then the
// header that clears the mark. Nothing changed, nothing synced.
TEST_F(Faults, CommitSyncsRecordsThenTheHeader) {
  restore();
  int h = btOpen("F");
  ASSERT_EQ(btAdd(h, rec(205, "bob", 1).data()), 1);
  ASSERT_EQ(btSync(h), 1);
  const long changedfiles = 4;  // the data file and its three indices
  EXPECT_EQ(pc::faultcount(pc::FaultOp::sync), 3 * changedfiles);
  const long synced = pc::faultcount(pc::FaultOp::sync);
  ASSERT_EQ(btSync(h), 1);
  ASSERT_EQ(btClose(h), 1);
  EXPECT_EQ(pc::faultcount(pc::FaultOp::sync), synced);
  // A sync that fails in the commit leaves that file's mark: the file is
  // refused rather than read with holes.
  h = btOpen("F");
  ASSERT_EQ(btAdd(h, rec(215, "cy", 2).data()), 1);
  pc::faultfailnth(pc::FaultOp::sync, 1);
  EXPECT_EQ(btClose(h), -1);
  pc::faultreset();
  btReset();
  EXPECT_EQ(btOpen("F"), -1);
}

TEST_F(Faults, OpenLeavesNothingOpenWhenItFails) {
  for (pc::FaultOp op : {pc::FaultOp::open, pc::FaultOp::read, pc::FaultOp::seek}) {
    restore();
    pc::faultreset();
    ASSERT_EQ(btOpen("F"), 1);
    long points = pc::faultcount(op);
    ASSERT_GT(points, 0);
    for (long k = 1; k <= points; ++k) {
      SCOPED_TRACE(std::to_string(static_cast<int>(op)) + " at " + std::to_string(k));
      restore();
      pc::faultfailnth(op, k);
      int h = btOpen("F");
      pc::faultreset();
      if (h == 1) {
        EXPECT_EQ(btClose(h), 1);
      } else {
        EXPECT_EQ(h, -1);
        EXPECT_EQ(std::string(btErrText()).rfind("btOpen: ", 0), 0u) << btErrText();
        for (int slot = 0; slot < 30; ++slot) EXPECT_FALSE(lioValid(slot)) << slot;
      }
      h = btOpen("F");
      ASSERT_EQ(h, 1) << btErrText();
      EXPECT_EQ(btVerify(h), "");
      EXPECT_EQ(btSize(h), 57);
    }
  }
}

TEST_F(Faults, Reading) {
  auto walk = [](int h) {
    std::vector<std::uint8_t> r = rec(95, "", 0);
    if (btFind(h, r.data()) != 1) return -1;
    for (int i = 0; i < 20; ++i)
      if (btNext(h, r.data()) != 1) return -1;
    if (btSelect(h, 1) != 1 || btPrev(h, r.data()) != 1) return -1;
    return btSize(h) == 57 ? 1 : -1;
  };
  driveall({"reading", onrecord, walk}, {Fault::read, Fault::seek});
}

}  // namespace
