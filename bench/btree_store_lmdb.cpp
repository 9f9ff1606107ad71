// LMDB as a benchmark store: integer keys, no syncing, one write
// transaction per phase (a phase of more than a million deletions in
// several); the index is a second database of duplicates.
#include "btree_stores.h"

#ifdef BENCH_LMDB
#include <lmdb.h>

#include <cstring>

namespace bench {

namespace {

// Each phase runs between begin() and commit(), and the calls in between share the open write
// transaction and the handle of the main database, where a record's key maps to all 84 bytes. The
// index database exists only between buildindex() and dropindex() and maps second keys to main
// keys. close() ends whatever is still open, so the object can be opened again on another
// directory.
class Lmdb : public Store {
 public:
  ~Lmdb() override { close(); }
  const char* name() const override { return "lmdb"; }

  bool open(const std::string& dir) override {
    // The map size is the ceiling on the data file, here 4 GiB, and two named databases are
    // allowed: "main" and "k2". LMDB wants both limits set before the environment is opened.
    return mdb_env_create(&env) == 0 && mdb_env_set_mapsize(env, std::size_t{4} << 30) == 0 &&
           mdb_env_set_maxdbs(env, 2) == 0 && mdb_env_open(env, dir.c_str(), MDB_NOSYNC | MDB_NOMETASYNC, 0644) == 0;
  }

  void begin() override {
    removed = 0;
    mdb_txn_begin(env, nullptr, 0, &txn);
    mdb_dbi_open(txn, "main", MDB_CREATE | MDB_INTEGERKEY, &dbi);
  }
  bool commit() override {
    const bool ok = mdb_txn_commit(txn) == 0;
    // LMDB frees the transaction even when the commit fails, so the pointer is cleared either way
    // and close() cannot abort it again.
    txn = nullptr;
    return ok;
  }

  bool insert(const Record& rec) override {
    std::uint32_t key = recordkey(rec.data());
    MDB_val k{4, &key};
    MDB_val v{reclen, const_cast<std::uint8_t*>(rec.data())};
    // A key already present makes the put fail, so a duplicate insert returns false and leaves the
    // old record.
    return mdb_put(txn, dbi, &k, &v, MDB_NOOVERWRITE) == 0;
  }

  bool lookup(std::uint32_t key, Record& out) override {
    MDB_val k{4, &key};
    MDB_val v;
    if (mdb_get(txn, dbi, &k, &v) != 0 || v.mv_size != reclen) return false;
    // The value points into LMDB's map and is good only until the next update or the transaction's
    // end, hence the copy.
    std::memcpy(out.data(), v.mv_data, reclen);
    return true;
  }

  bool findge(std::uint32_t key, Record& out) override {
    MDB_cursor* c = nullptr;
    if (mdb_cursor_open(txn, dbi, &c) != 0) return false;
    MDB_val k{4, &key};
    MDB_val v;
    const bool found = mdb_cursor_get(c, &k, &v, MDB_SET_RANGE) == 0 && v.mv_size == reclen;
    if (found) std::memcpy(out.data(), v.mv_data, reclen);
    mdb_cursor_close(c);
    return found;
  }

  long scan() override {
    MDB_cursor* c = nullptr;
    if (mdb_cursor_open(txn, dbi, &c) != 0) return -1;
    MDB_val k;
    MDB_val v;
    long count = 0;
    std::uint32_t last = 0;
    for (int op = MDB_FIRST; mdb_cursor_get(c, &k, &v, static_cast<MDB_cursor_op>(op)) == 0; op = MDB_NEXT) {
      const std::uint32_t key = recordkey(static_cast<const std::uint8_t*>(v.mv_data));
      // An equal key counts as out of order too. The first record is exempt, as there is no
      // earlier key to compare.
      if (count > 0 && key <= last) count = -1;
      if (count < 0) break;
      last = key;
      ++count;
    }
    mdb_cursor_close(c);
    return count;
  }

  // A write transaction holds a bounded number of changed pages: after a
  // million deletions (at N = 1e7) the phase goes on in a new one.
  bool remove(std::uint32_t key) override {
    // Deletion 1,000,001 commits the first million; begin() then zeroes the count and opens a new
    // transaction.
    if (removed == 1000000 && !(commit() && (begin(), txn))) return false;
    ++removed;
    MDB_val k{4, &key};
    return mdb_del(txn, dbi, &k, nullptr) == 0;
  }

  bool buildindex() override {
    MDB_dbi index;
    if (mdb_dbi_open(txn, "k2", MDB_CREATE | MDB_INTEGERKEY | MDB_DUPSORT | MDB_DUPFIXED | MDB_INTEGERDUP, &index) != 0)
      return false;
    MDB_cursor* c = nullptr;
    if (mdb_cursor_open(txn, dbi, &c) != 0) return false;
    MDB_val k;
    MDB_val v;
    bool ok = true;
    for (int op = MDB_FIRST; ok && mdb_cursor_get(c, &k, &v, static_cast<MDB_cursor_op>(op)) == 0; op = MDB_NEXT) {
      std::uint32_t key2 = recordkey(static_cast<const std::uint8_t*>(v.mv_data) + 4);
      MDB_val k2{4, &key2};
      // The cursor's key becomes the value, so records sharing a second key are kept as sorted
      // duplicates under it.
      ok = mdb_put(txn, index, &k2, &k, 0) == 0;
    }
    mdb_cursor_close(c);
    return ok;
  }

  void dropindex() override {
    MDB_dbi index;
    // The last argument deletes the database itself; 0 would only empty it.
    if (mdb_dbi_open(txn, "k2", 0, &index) == 0) mdb_drop(txn, index, 1);
  }

  void close() override {
    if (txn) mdb_txn_abort(txn);
    txn = nullptr;
    if (env) mdb_env_close(env);
    env = nullptr;
  }

 private:
  MDB_env* env = nullptr;
  MDB_txn* txn = nullptr;
  MDB_dbi dbi = 0;
  long removed = 0;  // deletions in the transaction
};

}  // namespace

std::unique_ptr<Store> lmdb() { return std::make_unique<Lmdb>(); }

}  // namespace bench
#else
std::unique_ptr<bench::Store> bench::lmdb() { return nullptr; }
#endif
