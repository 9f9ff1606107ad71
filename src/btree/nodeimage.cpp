#include "btree/nodeimage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "btree/nodecache.h"
#include "btree/records.h"

using namespace bt::detail;

namespace {

constexpr int pagestacksize = 20;

struct PageStack {
  std::array<void*, pagestacksize> blocks{};
  unsigned generation = 1;
};

PageStack pages;

[[noreturn]] void outofspace(const char* text, int status) {
  std::fputs(text, stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
  std::exit(status);
}

int itemlen(int slot) { return lioHeader(slot).itemlen; }

}  // namespace

void* nodAlloc(std::size_t size) {
  void* block = std::calloc(1, size);
  if (!block) outofspace("nodAlloc: can't allocate any more space\n", 0);
  for (void*& entry : pages.blocks)
    if (!entry) {
      entry = block;
      return block;
    }
  std::free(block);
  outofspace("nodAlloc: no page stack space left\n", 255);
}

void nodRelease() {
  for (void*& entry : pages.blocks) {
    std::free(entry);
    entry = nullptr;
  }
  ++pages.generation;
}

void nodPrepare(int slot, NodeImage& image) {
  int stride = itemlen(slot) + 1;
  if (!image.block || image.generation != pages.generation || image.stride != stride) {
    image.block = static_cast<std::uint8_t*>(nodAlloc(static_cast<std::size_t>(bt::maxkeys * stride)));
    image.stride = stride;
    image.generation = pages.generation;
  }
  for (int i = 0; i < bt::maxkeys; ++i) image.e[i].key = image.block + i * stride;
}

int nodLoad(int slot, RecNo n, NodeImage& image) {
  const std::uint8_t* buf = cacheGet(slot, n);
  if (!buf) return -1;
  int len = itemlen(slot);
  int count = buf[0];
  if (count < 1 || count > bt::maxkeys) return -1;
  nodPrepare(slot, image);
  image.count = count;
  image.child0 = get24be(buf + 1);
  int leaves = image.child0 == 0;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* p = buf + bt::entryoffset(len, i);
    NodeEntry& e = image.e[i];
    std::memcpy(e.key, p, static_cast<std::size_t>(len));
    e.key[len] = 0;
    e.child = get24be(p + len);
    e.rec = get24be(p + len + 3);
    leaves += e.child == 0;
  }
  return leaves == 0 || leaves == count + 1 ? 0 : -1;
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
    std::memcpy(p, e.key, static_cast<std::size_t>(len));
    put24be(p + len, e.child);
    put24be(p + len + 3, e.rec);
  }
  return 0;
}

RecNo nodNew(int slot, NodeImage& image) {
  nodPrepare(slot, image);
  image.count = 0;
  image.child0 = 0;
  for (NodeEntry& e : image.e) e.rec = e.child = 0;
  return lioAlloc(slot);
}

void nodCopy(int slot, NodeEntry& dest, const NodeEntry& src) {
  std::memmove(dest.key, src.key, static_cast<std::size_t>(itemlen(slot)));
  dest.rec = src.rec;
  dest.child = src.child;
}

EntryValue nodGet(int slot, const NodeEntry& e) {
  EntryValue v;
  std::memcpy(v.key.data(), e.key, static_cast<std::size_t>(itemlen(slot)));
  v.rec = e.rec;
  v.child = e.child;
  return v;
}

void nodSet(int slot, NodeEntry& e, const EntryValue& v) {
  std::memcpy(e.key, v.key.data(), static_cast<std::size_t>(itemlen(slot)));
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

void nodReset() { nodRelease(); }
