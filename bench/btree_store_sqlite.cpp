// SQLite as a benchmark store: a WITHOUT ROWID table keyed by the record's
// key, no journal, no syncing, one transaction per phase.
#include <sqlite3.h>

#include <cstring>

#include "btree_stores.h"

namespace bench {

namespace {

// Prepares five statements once in open and reuses them for every call, resetting each after use
// so that it can be bound again. One-off SQL, such as the transactions and the index, goes through
// exec.
class Sqlite : public Store {
 public:
  ~Sqlite() override { close(); }
  const char* name() const override { return "sqlite"; }

  bool open(const std::string& dir) override {
    if (sqlite3_open((dir + "/s.db").c_str(), &db) != SQLITE_OK) return false;
    // The table has to exist before the statements are prepared, because SQLite checks their names
    // against the schema.
    return exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                "CREATE TABLE t(k INTEGER PRIMARY KEY, k2 INTEGER, v BLOB) WITHOUT ROWID;") &&
           prepare(put, "INSERT INTO t VALUES(?1, ?2, ?3)") &&
           prepare(get, "SELECT k2, v FROM t WHERE k = ?1") &&
           prepare(ge, "SELECT k, k2, v FROM t WHERE k >= ?1 ORDER BY k LIMIT 1") &&
           prepare(walk, "SELECT k, k2, v FROM t ORDER BY k") && prepare(del, "DELETE FROM t WHERE k = ?1");
  }

  bool insert(const Record& rec) override {
    // Bound as 64-bit so that large unsigned keys stay positive: 4,000,000,000 as a signed 32-bit
    // value would be negative and sort before 1.
    sqlite3_bind_int64(put, 1, recordkey(rec.data()));
    sqlite3_bind_int64(put, 2, recordkey(rec.data() + 4));
    // SQLITE_STATIC makes no copy of the 76 bytes, so rec must stay alive until the step below has
    // run.
    sqlite3_bind_blob(put, 3, rec.data() + 8, static_cast<int>(reclen - 8), SQLITE_STATIC);
    return step(put) == SQLITE_DONE;
  }

  bool lookup(std::uint32_t key, Record& out) override {
    sqlite3_bind_int64(get, 1, key);
    const bool found = sqlite3_step(get) == SQLITE_ROW && sqlite3_column_bytes(get, 1) == reclen - 8;
    if (found) {
      // makerecord puts both keys in place; its filler is then overwritten by the stored blob, so
      // a damaged blob would show in the caller's comparison.
      out = makerecord(key, static_cast<std::uint32_t>(sqlite3_column_int64(get, 0)));
      std::memcpy(out.data() + 8, sqlite3_column_blob(get, 1), reclen - 8);
    }
    // The blob pointer is valid only until the reset, so the copy comes first.
    sqlite3_reset(get);
    return found;
  }

  bool findge(std::uint32_t key, Record& out) override {
    sqlite3_bind_int64(ge, 1, key);
    const bool found = sqlite3_step(ge) == SQLITE_ROW && sqlite3_column_bytes(ge, 2) == reclen - 8;
    if (found) {
      out = makerecord(static_cast<std::uint32_t>(sqlite3_column_int64(ge, 0)),
                       static_cast<std::uint32_t>(sqlite3_column_int64(ge, 1)));
      std::memcpy(out.data() + 8, sqlite3_column_blob(ge, 2), reclen - 8);
    }
    sqlite3_reset(ge);
    return found;
  }

  long scan() override {
    long count = 0;
    // Below every unsigned key, 0 included, so the first row needs no special case.
    sqlite3_int64 last = -1;
    while (sqlite3_step(walk) == SQLITE_ROW) {
      const sqlite3_int64 k = sqlite3_column_int64(walk, 0);
      if (k <= last || sqlite3_column_bytes(walk, 2) != reclen - 8) count = -1;
      if (count < 0) break;
      last = k;
      ++count;
    }
    // Needed after an early break too: a half-read SELECT would stay active and make a later DROP
    // INDEX fail.
    sqlite3_reset(walk);
    return count;
  }

  bool remove(std::uint32_t key) override {
    sqlite3_bind_int64(del, 1, key);
    // A DELETE that matches no row also ends in SQLITE_DONE; the change count tells whether the
    // key was there.
    return step(del) == SQLITE_DONE && sqlite3_changes(db) == 1;
  }

  bool buildindex() override { return exec("CREATE INDEX t2 ON t(k2)"); }
  void dropindex() override { exec("DROP INDEX t2"); }
  void begin() override { exec("BEGIN"); }
  bool commit() override { return exec("COMMIT"); }

  void close() override {
    // Finalizing a null statement does nothing, so this also works after a partial open. It
    // precedes sqlite3_close, which refuses while statements remain.
    for (sqlite3_stmt* s : {put, get, ge, walk, del}) sqlite3_finalize(s);
    put = get = ge = walk = del = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
  }

 private:
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* ge = nullptr;
  sqlite3_stmt* walk = nullptr;
  sqlite3_stmt* del = nullptr;

  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  bool prepare(sqlite3_stmt*& s, const char* sql) { return sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK; }
  // For statements that return no rows. The result is saved before the reset, which readies the
  // statement for new bindings.
  static int step(sqlite3_stmt* s) {
    const int r = sqlite3_step(s);
    sqlite3_reset(s);
    return r;
  }
};

}  // namespace

std::unique_ptr<Store> sqlite() { return std::make_unique<Sqlite>(); }

}  // namespace bench
