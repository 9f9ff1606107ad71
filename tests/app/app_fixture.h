// The application's test bench: a fresh temporary directory as the current
// one, the scripted host with an 80 x 25 terminal, the clock held at a
// known day and every module the application uses back at its start.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/dbselect.h"
#include "common/tempdir.h"
#include "app/header.h"
#include "app/startup.h"
#include "dates/country.h"
#include "dates/today.h"
#include "pc/clock.h"
#include "pc/scripted.h"
#include "report/settings.h"
#include "term/reset.h"
#include "term/screen.h"
#include "ui/help.h"
#include "ui/prompts.h"
#include "ui/screentitle.h"

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp.emplace("apptest");
    dir = tmp->path();
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    unsetenv("BIOS");
    unsetenv("NOPOLL");
    unsetenv("HELPSHOW");
    pc::script::install();
    ttyreset();
    static pc::LocalTime held{2026, 3, 16, 9, 30, 0};  // a Monday
    pc::clockset(&held);
    todayreset();
    countryreset();
    hdrreset();
    rptsettingsreset();
    startupreset();
    dbselectreset();
    promptsreset();
    helpreset();
    screentitlereset();
  }
  void TearDown() override {
    pc::clockset(nullptr);
    tmp.reset();
  }

  static void writefile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  }

  // Opens the terminal as the main menu does, with today fixed.
  static void openterminal() {
    settoday(".");
    screentitleset(progtitle);
    ASSERT_TRUE(ttyopen());
  }

 public:
  // Shadow screen at a 1-based position.
  static char ch(int row, int col) { return static_cast<char>(ttycell(row - 1, col - 1) & 0xFF); }
  static std::uint8_t attr(int row, int col) {
    return static_cast<std::uint8_t>(ttycell(row - 1, col - 1) >> 8);
  }
  static std::string text(int row, int from = 1, int to = 80) {
    std::string s;
    for (int c = from; c <= to; ++c) s += ch(row, c);
    return s;
  }

 protected:
  std::optional<TempDir> tmp;
  std::filesystem::path dir;
};
