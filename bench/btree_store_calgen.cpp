// The record manager as a benchmark store: one record file with a unique
// unsigned index on the key.
#include <cstring>

#include "btree/btree.h"
#include "btree_stores.h"

namespace bench {

namespace {

// Drives the record manager through one integer handle. The caller's record doubles as search
// argument and result: the key goes into its first 4 bytes, and the call fills in the record
// found.
class RecordManager : public Store {
 public:
  const char* name() const override { return "calgen"; }

  bool open(const std::string& dir) override {
    const std::string file = dir + "/B";
    // The list is passed without a count, so the -1 entry marks its end.
    const IndexDesc descs[] = {{0, 4, 4}, {-1, 0, 0}};
    if (btCreate(file.c_str(), static_cast<std::int16_t>(reclen), descs, 0) != 1) return false;
    handle = btOpen(file.c_str());
    return handle > 0;
  }

  bool insert(const Record& rec) override { return btAdd(handle, rec.data()) == 1; }

  bool lookup(std::uint32_t key, Record& out) override {
    std::memcpy(out.data(), &key, 4);
    // The key is compared again after the read, so a record with another key does not count as a
    // hit.
    return btRead(handle, out.data()) == 1 && recordkey(out.data()) == key;
  }

  bool findge(std::uint32_t key, Record& out) override {
    std::memcpy(out.data(), &key, 4);
    return btFind(handle, out.data()) == 1 && recordkey(out.data()) >= key;
  }

  long scan() override {
    Record rec;
    // An empty file gives 0. Otherwise this call already delivers the first record, so the count
    // starts at 1 and the loop compares from the second on.
    if (btStart(handle, rec.data()) != 1) return 0;
    long count = 1;
    std::uint32_t last = recordkey(rec.data());
    while (btNext(handle, rec.data()) == 1 && btStatus() != -1) {
      if (recordkey(rec.data()) <= last) return -1;
      last = recordkey(rec.data());
      ++count;
    }
    return count;
  }

  bool remove(std::uint32_t key) override {
    Record rec;
    std::memcpy(rec.data(), &key, 4);
    // btDelete takes no key: the read before it chooses the record, and a missing key stops here.
    return btRead(handle, rec.data()) == 1 && btDelete(handle) == 1;
  }

  bool buildindex() override { return btAddInx(handle, 4, 4, 4, nullptr) == 1; }
  // Index 1 is the one buildindex adds; the key index from open is 0.
  void dropindex() override { btDelInx(handle, 1); }
  bool commit() override { return btSync(handle) == 1; }
  void close() override {
    if (handle > 0) btClose(handle);
    handle = 0;
  }

 private:
  int handle = 0;
};

}  // namespace

std::unique_ptr<Store> recordmanager() { return std::make_unique<RecordManager>(); }

}  // namespace bench
