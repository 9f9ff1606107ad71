// A fresh temporary directory per test, made the current directory, with
// the record manager, the DOS services and their fault injection reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "btree/btree.h"
#include "common/tempdir.h"
#include "pc/dosfile.h"
#include "pc/faults.h"

class BtreeDir : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp.emplace("bttest");
    pc::dosreset();
    pc::faultreset();
    btReset();
  }
  void TearDown() override {
    pc::faultreset();
    for (int h = 1; h <= 4; ++h)
      if (fsys[h - 1].inuse) btClose(h);
    btReset();
    pc::dosreset();
    tmp.reset();
  }

  static std::string get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void put(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
  }
  static bool exists(const std::string& path) { return std::filesystem::exists(path); }

  // Little-endian and big-endian fields of a byte string.
  static int le16(const std::string& s, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8);
  }
  static std::uint32_t le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return v;
  }
  static std::uint32_t be24(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at]) << 16 |
                                      static_cast<std::uint8_t>(s[at + 1]) << 8 |
                                      static_cast<std::uint8_t>(s[at + 2]));
  }
  static void setle16(std::string& s, std::size_t at, int v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  }
  static void setle32(std::string& s, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }

  // A record file "T" of 16-byte records with one unique 4-byte unsigned
  // key at offset 0 (the shape of the reminder file's first index).
  static void makeunique(const char* name = "T", std::int16_t reclen = 16) {
    IndexDesc d[] = {{0, 4, 4}, {-1, 0, 0}};
    ASSERT_EQ(btCreate(name, reclen, d, 0), 1) << btErrText();
  }

  // A record with a 32-bit key at offset 0 and a marker byte after it.
  static std::vector<std::uint8_t> rec32(std::uint32_t key, std::size_t size = 16, std::uint8_t mark = 0) {
    std::vector<std::uint8_t> r(size, 0);
    for (std::size_t i = 0; i < 4; ++i) r[i] = static_cast<std::uint8_t>((key >> (8 * i)) & 0xFF);
    r[4] = mark;
    return r;
  }
  static std::uint32_t key32(const std::vector<std::uint8_t>& r) {
    return static_cast<std::uint32_t>(r[0] | r[1] << 8 | r[2] << 16 | r[3] << 24);
  }

  // Adds records with the given keys to an open handle.
  static void addkeys(int h, std::initializer_list<std::uint32_t> keys) {
    for (std::uint32_t k : keys) ASSERT_EQ(btAdd(h, rec32(k).data()), 1) << k << " " << btErrText();
  }

  static void sound(int h) { EXPECT_EQ(btVerify(h), ""); }

  std::optional<TempDir> tmp;
};
