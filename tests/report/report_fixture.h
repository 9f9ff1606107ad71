// The report layer on the scripted host: the input layer's bench (a
// terminal in a fresh temporary directory, stages that run while the
// program waits for a key) with the report layer back at its start.
#pragma once

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "pc/faults.h"
#include "pc/scripted.h"
#include "report/capture.h"
#include "report/channel.h"
#include "report/destination.h"
#include "report/reset.h"
#include "report/settings.h"
#include "ui/ui_fixture.h"

class Report : public Ui {
 protected:
  void SetUp() override {
    Ui::SetUp();
    rptreset();
    pc::faultreset();
    errno = 0;
  }
  void TearDown() override {
    rptreset();
    Ui::TearDown();
  }

  // Opens the printer (LPT1) and begins a report on it.
  static void printerreport(RptHeader header, int width, int pagelen, int body) {
    ASSERT_EQ(rptopen(ttyattr(3), dest_printer), 1);
    rptbegin(header, width, pagelen, body);
  }
  static void screenreport(RptHeader header = nullptr) {
    ASSERT_EQ(rptopen(ttyattr(3), dest_screen), 1);
    rptbegin(header, 80, 60, 58);
  }
  static std::string printed() { return pc::script::printed(1); }

  static std::string slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void settext(char* to, std::size_t size, const char* text) {
    std::strncpy(to, text, size - 1);
    to[size - 1] = '\0';
  }
  // The display's rows from..to, each without trailing blanks, one per line.
  static std::string rows(int from, int to) {
    std::string s;
    for (int r = from; r <= to; ++r) {
      std::string line = row(r);
      s += line.erase(line.find_last_not_of(' ') + 1) + "\n";
    }
    return s;
  }
};

// Page-header routines the tests hand to rptbegin.
inline void twolineheader() { rptputs("HEAD\n\n"); }
inline void oneliner() { rptputs("H\n"); }
