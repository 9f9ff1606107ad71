// Node images: a node unpacked for the tree algorithms, its key storage
// taken from the page stack and released in one sweep per index operation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "btree/format.h"

struct NodeEntry {
  std::uint8_t* key = nullptr;  // itemlen + 1 bytes in the image's block
  RecNo rec = 0;
  RecNo child = 0;              // right child
};

struct NodeImage {
  int count = 0;
  RecNo child0 = 0;
  std::array<NodeEntry, bt::maxkeys> e{};
  std::uint8_t* block = nullptr;  // key storage of all 14 entries
  int stride = 0;                 // itemlen + 1
  unsigned generation = 0;        // page-stack sweep the block belongs to
};

// An entry held by value: the pending entry of an insertion, a moved entry.
struct EntryValue {
  std::array<std::uint8_t, bt::maxkeylen + 2> key{};
  RecNo rec = 0;
  RecNo child = 0;
};

// A node read in place in its node cache buffer: nothing unpacked, for a
// descent that looks at a few keys of each node and changes none.
struct NodeBytes {
  const std::uint8_t* buf = nullptr;  // nullptr: not a node
  int len = 0;                        // itemlen
  int count() const { return buf[0]; }
  RecNo child0() const { return bt::detail::get24be(buf + 1); }
  const std::uint8_t* key(int i) const { return buf + bt::entryoffset(len, i); }
  RecNo child(int i) const { return bt::detail::get24be(key(i) + len); }
  RecNo rec(int i) const { return bt::detail::get24be(key(i) + len + 3); }
  bool leaf() const { return child0() == 0; }
};

// 0; -1 when the node cannot be read or is not a node (key count outside
// 1..14, children neither all 0 nor all set), or has no room (nodAlloc).
int nodLoad(int slot, RecNo n, NodeImage& image);
// Node n in place, checked as nodLoad checks it (buf nullptr where that
// fails); valid until the next node cache operation.
NodeBytes nodBytes(int slot, RecNo n);
int nodStore(int slot, RecNo n, const NodeImage& image);
// The new node's number, the image empty; -1 on failure.
RecNo nodNew(int slot, NodeImage& image);
void nodCopy(int slot, NodeEntry& dest, const NodeEntry& src);
// Zero-filled block entered on the page stack; nullptr when memory or the
// page stack is exhausted, which btFatal() then names.
void* nodAlloc(std::size_t size);
void nodRelease();
// Where nodAlloc takes the blocks that the page stack has no spare for:
// std::calloc, or for tests one that runs out (until nodReset).
using NodAllocator = void* (*)(std::size_t count, std::size_t size);
void nodSetAllocator(NodAllocator allocator);

// Gives the image key storage for the slot's key length (kept when it has
// it); false when nodAlloc refuses it.
bool nodPrepare(int slot, NodeImage& image);
EntryValue nodGet(int slot, const NodeEntry& e);
void nodSet(int slot, NodeEntry& e, const EntryValue& v);
// Opens a place at pos (entries from pos move up one) and puts v there.
void nodInsertAt(int slot, NodeImage& image, int pos, const EntryValue& v);
// Removes entry pos (the entries after it move down one).
void nodRemoveAt(NodeImage& image, int pos);

void nodReset();
