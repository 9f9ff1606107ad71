// A terminal opened on the scripted host, in a fresh temporary directory
// (screen.sav lands there), with BIOS and NOPOLL unset and standard input
// a character device.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "common/tempdir.h"
#include "pc/dosfile.h"
#include "pc/memory.h"
#include "pc/scripted.h"
#include "term/attrs.h"
#include "term/output.h"
#include "term/reset.h"
#include "term/screen.h"
#include "term/video.h"

class Term : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp.emplace("termtest");
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    unsetenv("BIOS");
    unsetenv("NOPOLL");
    pc::script::install();
    ttyreset();
  }
  void TearDown() override { tmp.reset(); }

  // A terminal of the given height (the adapter follows it), opened.
  void open(int rows = 25) {
    pc::script::setsize(rows, 80);
    ASSERT_TRUE(ttyopen());
  }

  // What video memory holds at a 1-based position.
  static std::uint16_t vram(int row, int col) {
    return pc::peekw(ttyvideoseg(), static_cast<std::uint16_t>(((row - 1) * 80 + col - 1) * 2));
  }
  static void pokevram(int row, int col, std::uint16_t cell) {
    pc::pokew(ttyvideoseg(), static_cast<std::uint16_t>(((row - 1) * 80 + col - 1) * 2), cell);
  }
  // Shadow screen cell, character and attribute at a 1-based position.
  static Cell cell(int row, int col) { return ttycell(row - 1, col - 1); }
  static char ch(int row, int col) { return static_cast<char>(cell(row, col) & 0xFF); }
  static std::uint8_t attr(int row, int col) { return static_cast<std::uint8_t>(cell(row, col) >> 8); }
  // The characters of a shadow row, columns from..to.
  static std::string text(int row, int from = 1, int to = 80) {
    std::string s;
    for (int c = from; c <= to; ++c) s += ch(row, c);
    return s;
  }

  std::optional<TempDir> tmp;
};
