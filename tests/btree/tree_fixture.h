// A record file with one unique unsigned 32-bit key, and its tree drawn as
// text: a leaf "(10 20 30)", an inner node "((10 20) 30 (40 50))".
#pragma once

#include "btree/nodeimage.h"
#include "btree/records.h"
#include "btree_fixture.h"

class TreeFile : public BtreeDir {
 protected:
  void SetUp() override {
    BtreeDir::SetUp();
    makeunique("T");
    h = btOpen("T");
    ASSERT_EQ(h, 1);
  }

  int slot() const { return fsys[h - 1].index[fsys[h - 1].current]; }
  const BtFileHeader& index() const { return lioHeader(slot()); }

  std::string draw(RecNo n) const {
    NodeImage img;
    if (nodLoad(slot(), n, img) != 0) return "?";
    std::string out = "(";
    if (img.child0) out += draw(img.child0) + " ";
    for (int i = 0; i < img.count; ++i) {
      std::uint8_t* k = img.e[i].key;
      out += std::to_string(k[0] | k[1] << 8 | k[2] << 16 | k[3] << 24);
      if (img.e[i].child) out += " " + draw(img.e[i].child);
      if (i + 1 < img.count) out += " ";
    }
    return out + ")";
  }
  std::string tree() const {
    std::string s = index().root ? draw(static_cast<RecNo>(index().root)) : "()";
    nodRelease();
    return s;
  }

  // Adds the keys from..to (step) in order.
  void range(std::uint32_t from, std::uint32_t to, std::uint32_t step = 10) {
    for (std::uint32_t k = from; k <= to; k += step) ASSERT_EQ(btAdd(h, rec32(k).data()), 1) << k;
  }
  // Deletes the record with key k.
  void erase(std::uint32_t k) {
    std::vector<std::uint8_t> r = rec32(k);
    ASSERT_EQ(btRead(h, r.data()), 1) << k;
    ASSERT_EQ(btDelete(h), 1) << k << " " << btErrText();
  }

  int h = 0;
};
