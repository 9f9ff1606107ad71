// Filling a fresh index from the records at once: the keys sorted and packed
// into nodes bottom-up, instead of one insertion each.
//
// The result holds the same stored keys, duplicate suffixes included, the
// same record numbers and the same `dupseq` as inserting the keys one by
// one in the order given; only the tree's shape differs (fuller nodes),
// which the format leaves open.
#pragma once

#include <cstdint>
#include <vector>

#include "btree/format.h"

class BulkLoad {
 public:
  // For the empty index file in `slot`.
  explicit BulkLoad(int slot);
  // Whether the index's key order allows sorting: a key type whose
  // comparison is a total order (type 3 wraps, so its order depends on the
  // order of insertion) and an index without keys yet.
  bool suits() const;
  // The next key (key length bytes, no suffix) and its record, in the
  // order in which one insertion each would have taken them; false when
  // memory runs out.
  bool add(const std::uint8_t* key, RecNo n);
  // Writes the tree and sets the header: 0, or -1 when a node could not be
  // written (the file is then to be dropped).
  int finish();

 private:
  int write();
  bool numbered(int type) const;
  // Positions of the keys in key order, equal keys in the order they came.
  std::vector<std::uint32_t> numericorder(int type) const;
  std::vector<std::uint32_t> textorder(int type) const;

  int slot;
  int keylen;
  int itemlen;
  std::vector<std::uint8_t> keys;  // itemlen bytes each, in the order added
  std::vector<RecNo> recs;
};
