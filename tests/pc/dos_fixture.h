// A fresh temporary directory per test, made the current directory, with the
// DOS services and their fault injection reset around the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "common/tempdir.h"
#include "pc/dosfile.h"
#include "pc/faults.h"

class DosDir : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp.emplace("dostest");
    dir = tmp->path();
    pc::dosreset();
    pc::faultreset();
  }
  void TearDown() override {
    pc::dosreset();
    pc::faultreset();
    tmp.reset();
  }

  // Writes a file (making its directories) behind the services' back.
  static void put(const std::string& path, const std::string& contents) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contents;
  }
  static std::string get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The whole contents of an open handle from its current position.
  static std::string readall(int handle) {
    std::string out;
    char buf[100];
    long got;
    while ((got = pc::dosread(handle, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(got));
    return out;
  }

  std::optional<TempDir> tmp;
  std::filesystem::path dir;
};
