// A page of a PDF as a grey image (pdftoppm), for the tests that look at
// the pixels of what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/shell.h"

namespace exportfix {

struct Image {
  int width = 0, height = 0;
  std::string pixels;
  unsigned char at(int x, int y) const {
    return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
  }
};

inline Image rendered(const std::string& pdf, const std::string& dir, int page = 1, int dpi = 150) {
  const std::string p = std::to_string(page);
  shellout("pdftoppm -r " + std::to_string(dpi) + " -gray -singlefile -f " + p + " -l " + p + " " + pdf + " " + dir +
           "/page");
  std::ifstream in(dir + "/page.pgm", std::ios::binary);
  Image img;
  std::string magic;
  int maxval = 0;
  in >> magic >> img.width >> img.height >> maxval;
  in.get();
  img.pixels.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(magic, "P5");
  EXPECT_EQ(img.pixels.size(), static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
  return img;
}

}  // namespace exportfix
