// A fresh temporary directory per test, made the current directory, with the
// DOS services and their fault injection reset around the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pc/dosfile.h"
#include "pc/faults.h"

class DosDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dostest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    pc::dosreset();
    pc::faultreset();
  }
  void TearDown() override {
    pc::dosreset();
    pc::faultreset();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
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

  std::filesystem::path dir;
  std::filesystem::path previous;
};
