// Berkeley DB as a benchmark store: a B-tree database of big-endian keys
// (so that byte order is key order) with an 8 MB cache, no environment and
// no transactions; the index is a second database of sorted duplicates.
#include "btree_stores.h"

#ifdef BENCH_BDB
#include <db.h>

#include <cstring>

namespace bench {

namespace {

// Berkeley DB's default B-tree order compares keys byte by byte from the first byte. Stored
// little-endian, 256 (00 01 00 00) would sort before 1 (01 00 00 00); with the high byte first, 1
// becomes 00 00 00 01 and 256 becomes 00 00 01 00, so findge and scan see numeric order.
std::array<std::uint8_t, 4> bigendian(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

// Wraps a buffer without copying it, so the buffer must outlive the call that uses the result. The
// zeroing is required: the library reads the flags and the other fields even when the caller sets
// only data and size.
DBT dbt(void* data, std::size_t size) {
  DBT t;
  std::memset(&t, 0, sizeof t);
  t.data = data;
  t.size = static_cast<u_int32_t>(size);
  return t;
}

// Each step runs only if the one before succeeded. Cache size and flags must be set before the
// open, and DB_TRUNCATE empties a file left at that path, so the database starts with no records.
bool create(DB*& db, const std::string& path, u_int32_t flags) {
  return db_create(&db, nullptr, 0) == 0 && db->set_cachesize(db, 0, 8u << 20, 1) == 0 &&
         (flags == 0 || db->set_flags(db, flags) == 0) &&
         db->open(db, nullptr, path.c_str(), nullptr, DB_BTREE, DB_CREATE | DB_TRUNCATE, 0644) == 0;
}

class BerkeleyDb : public Store {
 public:
  ~BerkeleyDb() override { close(); }
  const char* name() const override { return "bdb"; }

  bool open(const std::string& dir) override {
    path = dir + "/b.db";
    return create(db, path, 0);
  }

  bool insert(const Record& rec) override {
    auto key = bigendian(recordkey(rec.data()));
    DBT k = dbt(key.data(), 4);
    DBT v = dbt(const_cast<std::uint8_t*>(rec.data()), reclen);
    // DB_NOOVERWRITE makes a duplicate key an error, so the insert returns false and the old
    // record stays.
    return db->put(db, nullptr, &k, &v, DB_NOOVERWRITE) == 0;
  }

  bool lookup(std::uint32_t key, Record& out) override {
    auto kb = bigendian(key);
    DBT k = dbt(kb.data(), 4);
    DBT v = dbt(out.data(), reclen);
    v.ulen = reclen;
    // The library copies the record straight into out. A stored record longer than ulen fails the
    // get, and the size test rejects a shorter one.
    v.flags = DB_DBT_USERMEM;
    return db->get(db, nullptr, &k, &v, 0) == 0 && v.size == reclen;
  }

  bool findge(std::uint32_t key, Record& out) override {
    DBC* c = nullptr;
    if (db->cursor(db, nullptr, &c, 0) != 0) return false;
    auto kb = bigendian(key);
    // DB_SET_RANGE also writes the key it found back through k, so k needs its own writable 4
    // bytes. With keys 10 and 20, a search for 15 lands on 20.
    DBT k = dbt(kb.data(), 4);
    k.ulen = 4;
    k.flags = DB_DBT_USERMEM;
    DBT v = dbt(out.data(), reclen);
    v.ulen = reclen;
    v.flags = DB_DBT_USERMEM;
    const bool found = c->get(c, &k, &v, DB_SET_RANGE) == 0 && v.size == reclen;
    c->close(c);
    return found;
  }

  long scan() override {
    DBC* c = nullptr;
    if (db->cursor(db, nullptr, &c, 0) != 0) return -1;
    // Empty DBTs let the library return pointers to its own memory, which hold only until the next
    // call on the cursor; the key is therefore read before moving on.
    DBT k = dbt(nullptr, 0);
    DBT v = dbt(nullptr, 0);
    long count = 0;
    std::uint32_t last = 0;
    while (c->get(c, &k, &v, DB_NEXT) == 0) {
      const std::uint32_t key = recordkey(static_cast<const std::uint8_t*>(v.data));
      // The first record has nothing to compare with. Keys 5, 9, 9 count to 2, then give -1, and
      // the break still reaches the cursor's close.
      if (count > 0 && key <= last) count = -1;
      if (count < 0) break;
      last = key;
      ++count;
    }
    c->close(c);
    return count;
  }

  bool remove(std::uint32_t key) override {
    auto kb = bigendian(key);
    DBT k = dbt(kb.data(), 4);
    return db->del(db, nullptr, &k, 0) == 0;
  }

  bool buildindex() override {
    if (!create(index, path + ".k2", DB_DUPSORT)) return false;
    DBC* c = nullptr;
    if (db->cursor(db, nullptr, &c, 0) != 0) return false;
    DBT k = dbt(nullptr, 0);
    DBT v = dbt(nullptr, 0);
    bool ok = true;
    while (ok && c->get(c, &k, &v, DB_NEXT) == 0) {
      auto kb = bigendian(recordkey(static_cast<const std::uint8_t*>(v.data) + 4));
      DBT k2 = dbt(kb.data(), 4);
      // The primary key just read, still big-endian, becomes the index entry's data, so records
      // that share a second key are kept in primary key order.
      ok = index->put(index, nullptr, &k2, &k, 0) == 0;
    }
    c->close(c);
    return ok && index->sync(index, 0) == 0;
  }

  // Closes the handle but leaves the file, which the next buildindex truncates. Does nothing when
  // no index is open, as close() needs.
  void dropindex() override {
    if (index) index->close(index, 0);
    index = nullptr;
  }

  // With no transaction to end, a phase finishes by writing the cached pages to the file, so that
  // cost is part of its time.
  bool commit() override { return db->sync(db, 0) == 0; }

  void close() override {
    dropindex();
    if (db) db->close(db, 0);
    db = nullptr;
  }

 private:
  DB* db = nullptr;
  DB* index = nullptr;
  std::string path;
};

}  // namespace

std::unique_ptr<Store> berkeleydb() { return std::make_unique<BerkeleyDb>(); }

}  // namespace bench
#else
std::unique_ptr<bench::Store> bench::berkeleydb() { return nullptr; }
#endif
