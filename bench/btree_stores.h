// The key-value stores the benchmark compares: the record manager and its
// peers, each behind the same small interface over the same records.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// An 84-byte record: the 4-byte key (little-endian unsigned) at offset 0,
// a second 4-byte key at offset 4 for the index build, then filler.
inline constexpr std::size_t reclen = 84;
using Record = std::array<std::uint8_t, reclen>;

Record makerecord(std::uint32_t key, std::uint32_t key2);
std::uint32_t recordkey(const std::uint8_t* rec);

class Store {
 public:
  virtual ~Store() = default;
  virtual const char* name() const = 0;
  // Creates an empty store in the directory; false when it cannot.
  virtual bool open(const std::string& dir) = 0;
  virtual bool insert(const Record& rec) = 0;
  // Finds the record of the key; false when it is absent.
  virtual bool lookup(std::uint32_t key, Record& out) = 0;
  // Finds the record of the first key not below `key`; false when there is none.
  virtual bool findge(std::uint32_t key, Record& out) = 0;
  // Visits every record in key order; the number visited, -1 when the keys
  // do not ascend.
  virtual long scan() = 0;
  virtual bool remove(std::uint32_t key) = 0;
  // Builds an index on the second key over the records there are, and drops it.
  virtual bool buildindex() = 0;
  virtual void dropindex() = 0;
  // Starts and ends one phase of work (one transaction where there are any).
  virtual void begin() {}
  virtual bool commit() = 0;
  virtual void close() = 0;
};

std::unique_ptr<Store> recordmanager();
std::unique_ptr<Store> sqlite();
// Null when the benchmark was built without the library.
std::unique_ptr<Store> lmdb();
std::unique_ptr<Store> berkeleydb();

}  // namespace bench
