#include "btree/nodeimage.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "btree/errors.h"
#include "btree/nodecache.h"
#include "btree/records.h"

using namespace bt::detail;

namespace {

constexpr int pagestacksize = 20;

// Blocks in use are a prefix of `blocks`. Released blocks are kept in
// `spare` (with their sizes) and handed out again, zeroed, so that an index
// operation does not go to the allocator for its node images.
struct PageStack {
  std::array<void*, pagestacksize> blocks{};
  std::array<std::size_t, pagestacksize> sizes{};
  std::array<void*, pagestacksize> spare{};
  std::array<std::size_t, pagestacksize> sparesizes{};
  unsigned generation = 1;
};

PageStack pages;
NodAllocator allocator = std::calloc;

// The block is refused: the operation fails, and the program ends on it.
void* outofspace(const char* text, int exitcode) {
  btSetFatal({text, exitcode});
  return nullptr;
}

int itemlen(int slot) { return lioHeader(slot).itemlen; }

// Copies one stored key (the two may be one); the common 4-byte key as a
// word, without a call.
void copykey(std::uint8_t* to, const std::uint8_t* from, int len) {
  if (len != 4) {
    std::memmove(to, from, static_cast<std::size_t>(len));
    return;
  }
  std::uint32_t word = 0;
  std::memcpy(&word, from, 4);
  std::memcpy(to, &word, 4);
}

}  // namespace

void* nodAlloc(std::size_t size) {
  std::size_t top = 0;
  while (top < pagestacksize && pages.blocks[top]) ++top;
  if (top == pagestacksize) return outofspace("nodAlloc: no page stack space left\n", 255);
  void* block = nullptr;
  std::size_t have = size;
  for (std::size_t i = 0; i < pagestacksize && !block; ++i)
    if (pages.spare[i] && pages.sparesizes[i] >= size) {
      block = std::exchange(pages.spare[i], nullptr);
      have = pages.sparesizes[i];
      std::memset(block, 0, size);
    }
  if (!block && !(block = allocator(1, size))) return outofspace("nodAlloc: can't allocate any more space\n", 0);
  pages.blocks[top] = block;
  pages.sizes[top] = have;
  return block;
}

void nodRelease() {
  // Most operations read nodes in place and hold no block.
  if (!pages.blocks[0]) {
    ++pages.generation;
    return;
  }
  for (std::size_t i = 0; i < pagestacksize && pages.blocks[i]; ++i) {
    std::free(std::exchange(pages.spare[i], pages.blocks[i]));
    pages.sparesizes[i] = pages.sizes[i];
    pages.blocks[i] = nullptr;
  }
  ++pages.generation;
}

bool nodPrepare(int slot, NodeImage& image) {
  int stride = itemlen(slot) + 1;
  if (!image.block || image.generation != pages.generation || image.stride != stride) {
    image.block = static_cast<std::uint8_t*>(nodAlloc(static_cast<std::size_t>(bt::maxkeys * stride)));
    if (!image.block) return false;
    image.stride = stride;
    image.generation = pages.generation;
  }
  for (int i = 0; i < bt::maxkeys; ++i) image.e[i].key = image.block + i * stride;
  return true;
}

namespace {

// Unpacks the node in `buf` (its key count checked) into the image; 0, or
// -1 when it is not a node.
int unpack(const std::uint8_t* buf, int len, NodeImage& image) {
  int count = buf[0];
  image.count = count;
  image.child0 = get24be(buf + 1);
  int leaves = image.child0 == 0;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* p = buf + bt::entryoffset(len, i);
    NodeEntry& e = image.e[i];
    copykey(e.key, p, len);
    e.key[len] = 0;
    e.child = get24be(p + len);
    e.rec = get24be(p + len + 3);
    leaves += e.child == 0;
  }
  return leaves == 0 || leaves == count + 1 ? 0 : -1;
}

// Whether the children of a node of 1 to 14 keys are all 0 (a leaf) or
// none is. Only whether each is 0 counts: its three bytes are taken in one
// load with the byte after them (the record number's, inside the entry).
bool childrenagree(const NodeBytes& node) {
  constexpr std::uint32_t low3 = std::endian::native == std::endian::little ? 0x00FFFFFFu : 0xFFFFFF00u;
  const bool leaf = node.leaf();
  std::uint32_t any = 0;
  int zeros = 0;
  for (int i = 0; i < node.count(); ++i) {
    std::uint32_t w = 0;
    std::memcpy(&w, node.key(i) + node.len, 4);
    w &= low3;
    any |= w;
    zeros += w == 0;
  }
  return leaf ? any == 0 : zeros == 0;
}

// The buffer of node n when it can be read and its key count is sound.
const std::uint8_t* nodebuffer(int slot, RecNo n) {
  const std::uint8_t* buf = cacheGet(slot, n);
  return buf && buf[0] >= 1 && buf[0] <= bt::maxkeys ? buf : nullptr;
}

}  // namespace

int nodLoad(int slot, RecNo n, NodeImage& image) {
  const std::uint8_t* buf = nodebuffer(slot, n);
  if (!buf || !nodPrepare(slot, image)) return -1;
  return unpack(buf, itemlen(slot), image);
}

NodeBytes nodBytes(int slot, RecNo n) {
  NodeBytes node;
  bool* sound = nullptr;
  node.buf = cacheGetNode(slot, n, sound);
  if (!node.buf) return node;
  node.len = itemlen(slot);
  if (*sound) return node;
  const int count = node.count();
  *sound = count >= 1 && count <= bt::maxkeys && childrenagree(node);
  if (!*sound) node.buf = nullptr;
  return node;
}

int nodStore(int slot, RecNo n, const NodeImage& image) {
  std::uint8_t* buf = cachePut(slot, n);
  if (!buf) return -1;
  int len = itemlen(slot);
  buf[0] = static_cast<std::uint8_t>(image.count);
  put24be(buf + 1, image.child0);
  for (int i = 0; i < image.count; ++i) {
    std::uint8_t* p = buf + bt::entryoffset(len, i);
    const NodeEntry& e = image.e[i];
    copykey(p, e.key, len);
    put24be(p + len, e.child);
    put24be(p + len + 3, e.rec);
  }
  return 0;
}

RecNo nodNew(int slot, NodeImage& image) {
  if (!nodPrepare(slot, image)) return -1;
  image.count = 0;
  image.child0 = 0;
  for (NodeEntry& e : image.e) e.rec = e.child = 0;
  return lioAlloc(slot);
}

void nodCopy(int slot, NodeEntry& dest, const NodeEntry& src) {
  copykey(dest.key, src.key, itemlen(slot));
  dest.rec = src.rec;
  dest.child = src.child;
}

EntryValue nodGet(int slot, const NodeEntry& e) {
  EntryValue v;
  copykey(v.key.data(), e.key, itemlen(slot));
  v.rec = e.rec;
  v.child = e.child;
  return v;
}

void nodSet(int slot, NodeEntry& e, const EntryValue& v) {
  copykey(e.key, v.key.data(), itemlen(slot));
  e.rec = v.rec;
  e.child = v.child;
}

void nodInsertAt(int slot, NodeImage& image, int pos, const EntryValue& v) {
  // The spare entry at `count` lends its storage to the new one.
  std::rotate(image.e.begin() + pos, image.e.begin() + image.count,
              image.e.begin() + image.count + 1);
  nodSet(slot, image.e[pos], v);
  ++image.count;
}

void nodRemoveAt(NodeImage& image, int pos) {
  std::rotate(image.e.begin() + pos, image.e.begin() + pos + 1, image.e.begin() + image.count);
  --image.count;
}

void nodSetAllocator(NodAllocator given) { allocator = given; }

void nodReset() {
  allocator = std::calloc;
  nodRelease();
  for (void*& block : pages.spare) std::free(std::exchange(block, nullptr));
}
