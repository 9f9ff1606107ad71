// Long random sequences of operations against a model: the record file must
// hand out exactly what a plain ordered container would, and stay sound
// after every change.
#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "btree_fixture.h"

namespace {

// Applies the same randomly chosen operations to a record file and to an in-memory model, and
// compares the two as it goes. An operation works out the expected result from the model, calls
// the library, brings the model up to date and then checks the current record; those that alter
// the file also check its soundness and size. The model keeps records by id and sorts them afresh
// whenever an order is needed, so it shares no index logic with the library. The handle, the model
// and the random generator live in the fixture, and the two sides must stay in step for later
// checks to mean anything.
constexpr std::int16_t reclen = 32;

// Record layout: unique id (u32) at 0, a name (text, 6 bytes) at 4, a
// signed word at 10, filler after.
using Bytes = std::array<std::uint8_t, reclen>;

struct ModelIndex {
  IndexDesc desc;
  // Kept apart from the key type because addindex passes types without bit 7 and still gets an
  // index that accepts duplicates.
  bool dups;
};

struct ModelRec {
  Bytes bytes{};
  std::map<int, std::uint64_t> seq;  // by position of the index: insertion order among equals
};

std::uint32_t idof(const Bytes& b) { return static_cast<std::uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24); }

// The model's own ordering of key fields, written from the rules, not from the library.
int fieldcompare(const IndexDesc& d, const Bytes& a, const Bytes& b) {
  const std::uint8_t* x = a.data() + d.keyoff;
  const std::uint8_t* y = b.data() + d.keyoff;
  // Only the low four bits choose the rule, so 0x83 compares as a signed word and 0x81 falls to
  // the text case.
  switch (d.keytype & 0x0F) {
    case 4: {
      std::uint32_t p = static_cast<std::uint32_t>(x[0] | x[1] << 8 | x[2] << 16 | x[3] << 24);
      std::uint32_t q = static_cast<std::uint32_t>(y[0] | y[1] << 8 | y[2] << 16 | y[3] << 24);
      return p < q ? -1 : p > q;
    }
    case 3: {
      int p = static_cast<std::int16_t>(x[0] | x[1] << 8);
      int q = static_cast<std::int16_t>(y[0] | y[1] << 8);
      return p < q ? -1 : p > q;
    }
    default: {
      auto fold = [&](const std::uint8_t* s) {
        std::string t;
        // Text ends at the first NUL or at the key length, whichever comes first, and letter case
        // is folded away.
        for (int i = 0; i < d.keylen && s[i]; ++i) t += static_cast<char>(std::toupper(s[i]));
        return t;
      };
      std::string p = fold(x), q = fold(y);
      return p < q ? -1 : p > q;
    }
  }
}

class Model {
 public:
  std::vector<ModelIndex> indices;
  int current = 0;
  // Empty when there is no current record, which the library reports as record number 0.
  std::optional<std::uint32_t> cur;  // id of the current record
  std::map<std::uint32_t, ModelRec> recs;
  // Only ever grows, so a new stamp puts its record behind all equal keys already there.
  std::uint64_t counter = 0;

  // Equal keys in an index with duplicates are ordered by their stamps. Every record therefore
  // needs a stamp for that index position, or at() throws.
  bool before(int i, const ModelRec& a, const ModelRec& b) const {
    int r = fieldcompare(indices[i].desc, a.bytes, b.bytes);
    if (r != 0 || !indices[i].dups) return r < 0;
    return a.seq.at(i) < b.seq.at(i);
  }
  std::vector<std::uint32_t> order(int i) const {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, r] : recs) ids.push_back(id);
    std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return before(i, recs.at(a), recs.at(b)); });
    return ids;
  }
  // The first record whose key in the current index is not below the key of b, else the last.
  std::optional<std::uint32_t> findge(const Bytes& b) const {
    std::vector<std::uint32_t> ids = order(current);
    if (ids.empty()) return std::nullopt;
    // Among equal keys this gives the one added first, since order() puts older stamps ahead.
    for (std::uint32_t id : ids)
      if (fieldcompare(indices[current].desc, b, recs.at(id).bytes) <= 0) return id;
    return ids.back();
  }
  std::optional<std::uint32_t> exact(const Bytes& b) const {
    for (std::uint32_t id : order(current))
      if (fieldcompare(indices[current].desc, b, recs.at(id).bytes) == 0) return id;
    return std::nullopt;
  }
  // Whether b clashes with a record other than `self` in a unique index.
  bool clashes(const Bytes& b, std::optional<std::uint32_t> self) const {
    // With self empty, as for an add, no record is exempt. A rewrite passes the current id so that
    // a record may keep its own unique key.
    for (std::size_t i = 0; i < indices.size(); ++i) {
      if (indices[i].dups) continue;
      for (const auto& [id, r] : recs)
        if (id != self && fieldcompare(indices[i].desc, b, r.bytes) == 0) return true;
    }
    return false;
  }
};

class ModelRun : public BtreeDir {
 protected:
  std::mt19937 rng;
  Model m;
  int h = 0;

  // Gives 0 to n - 1, so n must be at least 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  Bytes randomrec(std::uint32_t id) {
    Bytes b{};
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>((id >> (8 * i)) & 0xFF);
    // Names have 0 to 3 letters from two letters in either case. That leaves only 15 distinct
    // names once case is folded (1 + 2 + 4 + 8), so equal keys are frequent.
    const char letters[] = "abAB";
    int len = pick(4);
    for (int i = 0; i < len; ++i) b[4 + i] = static_cast<std::uint8_t>(letters[pick(4)]);
    // Words stay within -2000 to 2000. No difference exceeds 4000, so the library's wrapped 16-bit
    // difference agrees with the model's plain comparison.
    int word = pick(4001) - 2000;
    b[10] = static_cast<std::uint8_t>(word & 0xFF);
    b[11] = static_cast<std::uint8_t>((word >> 8) & 0xFF);
    for (int i = 12; i < reclen; ++i) b[i] = static_cast<std::uint8_t>(pick(256));
    return b;
  }
  // Odd ids from 1 to 9999; the id drawn may already be in use.
  std::uint32_t freshid() { return static_cast<std::uint32_t>(pick(5000)) * 2 + 1; }
  std::uint32_t anyid() {
    // About half the draws take an existing id, so that clashes and successful lookups both come
    // up often.
    if (m.recs.empty() || pick(2)) return freshid();
    auto it = m.recs.begin();
    std::advance(it, pick(static_cast<int>(m.recs.size())));
    return it->first;
  }

  // A failed ASSERT leaves only this function, not its caller; the loop in run stops because it
  // tests HasFatalFailure before the next step.
  void expectcurrent(const char* what) {
    Bytes b{};
    RecNo r = btCurrent(h, b.data());
    if (!m.cur) {
      ASSERT_EQ(r, 0) << what;
      return;
    }
    ASSERT_GT(r, 0) << what;
    ASSERT_EQ(idof(b), *m.cur) << what;
    ASSERT_EQ(b, m.recs.at(*m.cur).bytes) << what;
  }
  void changed(const char* what) {
    ASSERT_EQ(btVerify(h), "") << what;
    ASSERT_EQ(btSize(h), static_cast<std::int32_t>(m.recs.size())) << what;
    most = std::max(most, m.recs.size());
  }

  void add() {
    std::uint32_t id = anyid();
    Bytes b = randomrec(id);
    // An id already present clashes in the unique index (refused, nothing
    // changes); with that index dropped the model, keyed by id, cannot hold it.
    bool clash = m.clashes(b, std::nullopt);
    if (!clash && m.recs.count(id)) return;
    int r = btAdd(h, b.data());
    if (clash) {
      ASSERT_EQ(r, 0) << "add of a clash";
    } else {
      ASSERT_EQ(r, 1) << "add " << btErrText();
      ModelRec rec{b, {}};
      // Unique indices get a stamp too, though before() ignores it there.
      for (std::size_t i = 0; i < m.indices.size(); ++i) rec.seq[static_cast<int>(i)] = ++m.counter;
      m.recs[id] = rec;
      m.cur = id;
    }
    expectcurrent("add");
    changed("add");
  }
  void rewrite() {
    // Two times in three the id is kept. Without a current record the bytes hardly matter, as the
    // write must be refused with 0.
    Bytes b = randomrec(m.cur ? (pick(3) ? *m.cur : anyid()) : 1);
    if (!m.cur) {
      ASSERT_EQ(btWrite(h, b.data()), 0);
      return;
    }
    // Half the time the name and the word are carried over, so that keys on them stay unchanged
    // while the filler, and perhaps the id, differ.
    if (pick(2)) std::copy(m.recs.at(*m.cur).bytes.begin() + 4, m.recs.at(*m.cur).bytes.begin() + 12, b.begin() + 4);
    std::uint32_t id = idof(b);
    bool clash = m.clashes(b, m.cur);
    if (!clash && id != *m.cur && m.recs.count(id)) return;  // ids stay unique in the model
    int r = btWrite(h, b.data());
    if (clash) {
      ASSERT_EQ(r, -1) << "rewrite with a clash";
    } else {
      ASSERT_EQ(r, 1) << "rewrite " << btErrText();
      ModelRec rec = m.recs.at(*m.cur);
      // A record moves behind its equals only if its key really changed: "ab" rewritten as "AB"
      // keeps its place. This needs the old bytes, so it comes before they are replaced.
      for (std::size_t i = 0; i < m.indices.size(); ++i)
        if (m.indices[i].dups && fieldcompare(m.indices[i].desc, rec.bytes, b) != 0) rec.seq[static_cast<int>(i)] = ++m.counter;
      rec.bytes = b;
      // Erased before the insert because the id may be the same; the other way round would remove
      // the new entry.
      m.recs.erase(*m.cur);
      m.recs[id] = rec;
      m.cur = id;
    }
    expectcurrent("rewrite");
    changed("rewrite");
  }
  void remove() {
    if (!m.cur) {
      ASSERT_EQ(btDelete(h), 0);
      return;
    }
    ASSERT_EQ(btDelete(h), 1) << btErrText();
    Bytes gone = m.recs.at(*m.cur).bytes;
    m.recs.erase(*m.cur);
    // The search runs after the erase and goes by key alone. Deleting the second of three equal
    // keys therefore makes the first of them current, not the third.
    m.cur = m.findge(gone);
    expectcurrent("delete");
    changed("delete");
  }
  void find(bool exact) {
    // The key of an existing record, or of none.
    std::uint32_t id = anyid();
    Bytes b = m.recs.count(id) ? m.recs.at(id).bytes : randomrec(id);
    // The buffer carries the key in and the record out, so b keeps the key for the model.
    Bytes buf = b;
    int r = exact ? btRead(h, buf.data()) : btFind(h, buf.data());
    std::optional<std::uint32_t> want = exact ? m.exact(b) : m.findge(b);
    if (!want) {
      ASSERT_EQ(r, 0) << (exact ? "read" : "find");
      // A failed find leaves no current record, while a failed read keeps the old one.
      if (!exact) m.cur.reset();
    } else {
      ASSERT_EQ(r, 1) << (exact ? "read" : "find");
      ASSERT_EQ(buf, m.recs.at(*want).bytes);
      m.cur = want;
    }
    expectcurrent(exact ? "read" : "find");
  }
  void step(bool forward) {
    Bytes buf{};
    std::vector<std::uint32_t> ids = m.order(m.current);
    int r = forward ? btNext(h, buf.data()) : btPrev(h, buf.data());
    if (ids.empty()) {
      ASSERT_EQ(r, 0);
      return;
    }
    ASSERT_EQ(r, 1) << btErrText();
    // -3 means the step moved normally, -2 that it is at the first record, -1 that it could not go
    // past the last.
    std::int16_t status = -3;
    // Without a current record both directions land on the first one.
    if (!m.cur) {
      m.cur = ids.front();
      status = -2;
    } else {
      auto at = std::find(ids.begin(), ids.end(), *m.cur) - ids.begin();
      // At either end the step still succeeds but stays where it is. With a single record, next
      // gives -1 and prev gives -2.
      if (forward ? at + 1 == static_cast<long>(ids.size()) : at == 0)
        status = forward ? -1 : -2;
      else
        m.cur = ids[static_cast<std::size_t>(forward ? at + 1 : at - 1)];
    }
    ASSERT_EQ(btStatus(), status);
    ASSERT_EQ(idof(buf), *m.cur);
    expectcurrent(forward ? "next" : "prev");
  }
  void addindex() {
    if (m.indices.size() >= 4) return;
    const IndexDesc choices[] = {{4, 6, 1}, {10, 2, 3}, {0, 4, 4}};
    IndexDesc d = choices[pick(3)];
    int n = static_cast<int>(m.indices.size());
    ASSERT_EQ(btAddInx(h, d.keyoff, d.keylen, d.keytype, nullptr), 1) << btErrText();
    // Taken in the order of the current index: that is the order among equals.
    std::vector<std::uint32_t> ids = m.order(m.current);
    m.indices.push_back({d, true});
    for (std::uint32_t id : ids) m.recs.at(id).seq[n] = ++m.counter;
    ++indexchanges;
    expectcurrent("add index");
    changed("add index");
  }
  void dropindex() {
    int n = static_cast<int>(m.indices.size());
    int i = pick(n);
    // The last remaining index cannot be dropped.
    if (n == 1) {
      ASSERT_EQ(btDelInx(h, i), 0);
      return;
    }
    ASSERT_EQ(btDelInx(h, i), 1) << btErrText();
    m.indices.erase(m.indices.begin() + i);
    ++indexchanges;
    // Stamps follow their index when positions close up: dropping index 1 of 0, 1, 2 moves the
    // stamps of 2 to 1.
    for (auto& [id, r] : m.recs) {
      std::map<int, std::uint64_t> seq;
      for (auto [j, s] : r.seq)
        if (j != i) seq[j > i ? j - 1 : j] = s;
      r.seq = seq;
    }
    // n is the count before the drop. A current number still in range is kept, even if it now
    // names the index that moved down; otherwise index 0 is selected and no record is current.
    if (m.current >= n - 1) {
      m.current = 0;
      m.cur.reset();
    }
    expectcurrent("drop index");
    changed("drop index");
  }
  void select() {
    int i = pick(static_cast<int>(m.indices.size()));
    int r = btSelect(h, i);
    m.current = i;
    // The condition groups as (empty or has a current record) ? 1 : 0. Selecting gives 0 when
    // there are records but none is current, yet the index changes all the same.
    ASSERT_EQ(r, m.recs.empty() || m.cur ? 1 : 0);
    expectcurrent("select");
  }
  void reopen() {
    ASSERT_EQ(btClose(h), 1);
    h = btOpen("M");
    ASSERT_EQ(h, 1) << btErrText();
    // Opening starts at index 0 with no current record. The stamps stay, so the order among equal
    // keys has to survive in the file.
    m.current = 0;
    m.cur.reset();
    changed("reopen");
  }

  // What a run reached, so that a run that covers little shows.
  std::size_t most = 0;
  int indexchanges = 0;

  void run(unsigned seed, int steps) {
    rng.seed(seed);
    IndexDesc d[] = {{0, 4, 4}, {4, 6, 0x81}, {10, 2, 0x83}, {-1, 0, 0}};
    ASSERT_EQ(btCreate("M", reclen, d, 0), 1);
    h = btOpen("M");
    ASSERT_EQ(h, 1);
    m.indices = {{d[0], false}, {d[1], true}, {d[2], true}};
    for (int k = 0; k < steps && !HasFatalFailure(); ++k) {
      SCOPED_TRACE("step " + std::to_string(k));
      // The limits are cumulative percentages: 36 adds against 10 deletes make the file grow, and
      // index changes and reopening take 2 in 100 each.
      int op = pick(100);
      if (op < 36) add();
      else if (op < 44) rewrite();
      else if (op < 54) remove();
      else if (op < 61) find(false);
      else if (op < 68) find(true);
      else if (op < 80) step(true);
      else if (op < 90) step(false);
      else if (op < 92) addindex();
      else if (op < 94) dropindex();
      else if (op < 98) select();
      else reopen();
    }
  }
};

TEST_F(ModelRun, Seed1) {
  run(1, 2500);
  EXPECT_GE(most, 40u);
  EXPECT_GE(indexchanges, 10);
}
TEST_F(ModelRun, Seed2) {
  run(2, 2500);
  EXPECT_GE(most, 40u);
  EXPECT_GE(indexchanges, 10);
}
TEST_F(ModelRun, Seed3GrowsLarge) {
  // Mostly additions: a file of a few hundred records, three levels deep.
  rng.seed(3);
  // This seeds the generator again; the loops below go on from where the run left it.
  run(3, 400);
  for (int k = 0; k < 600 && !HasFatalFailure(); ++k) add();
  // The step puts the cursor on a record whenever one exists, so the delete that follows has
  // something to remove.
  for (int k = 0; k < 400 && !HasFatalFailure(); ++k) {
    step(true);
    remove();
  }
  EXPECT_GE(most, 300u);
}

}  // namespace
