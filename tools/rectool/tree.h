// Walking the B-tree of one index file as it lies on disk.
//
// The walk checks every rule a node must keep and goes no further where one
// is broken: a node past the end of the file, on the free list or reached a
// second time is not entered, nor a node whose key count cannot be right, so
// the walk ends on any file. The faults it meets are kept, in the order met.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "image.h"

namespace rectool {

struct Entry {
  std::vector<std::uint8_t> key;  // the stored key, suffix included
  RecNo rec = 0;
  RecNo child = 0;                // right child
};

struct Node {
  RecNo number = 0;
  int level = 0;                  // 0 = root
  int count = 0;                  // the key count byte as stored
  RecNo child0 = 0;
  std::vector<Entry> e;           // the entries read (none when count > 14)
  bool leaf() const { return child0 == 0; }
};

struct Tree {
  std::vector<Node> nodes;        // in the order visited, parents first
  std::vector<Entry> keys;        // every key in key order, children cleared
  int depth = 0;                  // levels down to the deepest leaf
  std::vector<std::string> faults;
};

// The free list of a file: the records on it, in list order; faults when
// it leaves the file, points at record 1 of a data file, meets a record
// without the deleted mark, or loops.
struct FreeList {
  std::vector<std::uint32_t> order;
  std::set<std::uint32_t> members;
  std::vector<std::string> faults;
};

FreeList walkfreelist(const FileImage& file);
// The tree of an index file whose key length (without suffix) and type
// are given; `free` is its file's free list.
Tree walktree(const FileImage& file, int keylen, int type, const FreeList& free);
// Stored-key order of the index: key bytes by type, then the suffix.
int storedcompare(const std::uint8_t* a, const std::uint8_t* b, int keylen, int type, bool dups);

}  // namespace rectool
