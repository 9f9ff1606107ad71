// The report without the screen against the interactive program: for each
// set of answers, the capture file the program writes when driven in tmux
// on the same directory holds the same bytes as the command-line report.
#include <algorithm>
#include <fstream>
#include <optional>

#include "common/tmux.h"
#include "fixture.h"

namespace {

const char* const databases[] = {"ACME", "CLIENTS", "FRIENDS", "SUPPLIER"};

// One report's answers, as keys for the screens and as options.
struct Answers {
  const char* name;       // the database started on ("" for the first header)
  bool today;
  const char* filter;     // notdone, done, na or all
  std::vector<std::string> chosen;  // empty: every database
  bool company, calendar, details;
  int pagelen = 0;        // written into the header first when not 0
};

int filterindex(const std::string& f) { return f == "notdone" ? 0 : f == "done" ? 1 : f == "na" ? 2 : 3; }

class Interactive : public CliTest, public ::testing::WithParamInterface<Answers> {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    if (!TmuxServer::installed()) GTEST_SKIP() << "tmux is not installed";
    tmux.emplace();
  }
  void TearDown() override {
    tmux.reset();
    CliTest::TearDown();
  }

  // One key, then what the screen must show after it.
  void key(const std::string& k, const std::string& then) const {
    tmux->keys(k);
    ASSERT_TRUE(tmux->waitfor(then)) << "after " << k << ", waiting for " << then << ":\n" << tmux->screen();
  }

  void start(const std::string& name) {
    tmux->start("cd " + db + " && exec " + CALGEN_EXE + " " + name, 80, 25);
    ASSERT_TRUE(tmux->waitfor("Choose month/year")) << tmux->screen();
  }

  void selectdatabases(const std::vector<std::string>& chosen) const {
    key("s", "Include ALL databases");
    if (chosen.empty()) {
      key("y", "Include database ACME");
    } else {
      key("n", "Include database ACME");
      for (const char* d : databases) {
        const bool take = std::find(chosen.begin(), chosen.end(), d) != chosen.end();
        const std::string next = std::string(d) == "SUPPLIER" ? "Include ALL" : "Include database";
        key(take ? "y" : "n", next);
      }
    }
    key("Escape", "Choose month/year");
  }

  // The report through the screens, into the capture file `capture`.
  void capture(const Answers& a, const std::string& capture) const {
    key(a.today ? "t" : "m", "Which ticklers should be displayed?");
    key("Home", "Not Done");
    for (int i = 0; i < filterindex(a.filter); ++i) key("Down", "Not Done");
    key("Enter", "Print each contact's company name on calendar");
    key(a.company ? "y" : "n", "Print monthly calendar at the top of each page");
    key(a.calendar ? "y" : "n", "Include address & phone numbers of contact");
    key(a.details ? "y" : "n", "output destination");
    key("c", "Capture file name:");
    key(capture, capture);
    key("Enter", "Press any key to continue");
  }

  std::vector<std::string> options(const Answers& a) const {
    std::vector<std::string> o;
    if (*a.name) o.push_back(a.name);
    o.insert(o.end(), {"--report", a.today ? "today" : "month", "--filter", a.filter});
    if (!a.chosen.empty()) {
      std::string list;
      for (const std::string& d : a.chosen) list += (list.empty() ? "" : ",") + d;
      o.insert(o.end(), {"--databases", list});
    }
    if (a.company) o.push_back("--company");
    if (a.calendar) o.push_back("--calendar");
    if (a.details) o.push_back("--details");
    return o;
  }

  std::optional<TmuxServer> tmux;
};

void setpagelen(const std::string& header, int pagelen) {
  std::fstream f(header, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(7744);
  f.put(static_cast<char>(pagelen));
}

}  // namespace

TEST_P(Interactive, CommandLineReportEqualsTheCaptureFile) {
  const Answers& a = GetParam();
  samples();
  if (a.pagelen) setpagelen(db + "/" + (*a.name ? a.name : "ACME") + ".hdr", a.pagelen);
  ASSERT_NO_FATAL_FAILURE(start(a.name));
  ASSERT_NO_FATAL_FAILURE(selectdatabases(a.chosen));
  ASSERT_NO_FATAL_FAILURE(capture(a, "screen.txt"));
  const std::string interactive = slurp(db + "/screen.txt");
  ASSERT_NE(interactive.find("Total ticklers printed = "), std::string::npos) << interactive;
  EXPECT_EQ(report(options(a)), interactive);
}

// Each filter, the three options on and off, both modes, one, several and
// all databases, and the headers' margins (0 to 3), terminators (CR LF and
// LF), set-up strings and page lengths.
INSTANTIATE_TEST_SUITE_P(
    Answers, Interactive,
    ::testing::Values(Answers{"ACME", false, "all", {}, false, false, false},
                      Answers{"CLIENTS", false, "notdone", {}, true, false, false},
                      Answers{"FRIENDS", false, "done", {}, false, true, true},
                      Answers{"SUPPLIER", false, "na", {"ACME", "SUPPLIER"}, true, true, true},
                      Answers{"ACME", true, "all", {}, true, false, true},
                      Answers{"CLIENTS", true, "notdone", {"CLIENTS"}, false, true, false},
                      Answers{"ACME", false, "all", {"CLIENTS"}, true, true, true, 20},
                      Answers{"", false, "all", {}, true, true, true},
                      Answers{"SUPPLIER", false, "all", {"FRIENDS", "SUPPLIER"}, false, true, false, 30}),
    [](const ::testing::TestParamInfo<Answers>& param) {
      const Answers& a = param.param;
      std::string name = std::string(*a.name ? a.name : "first") + (a.today ? "_today_" : "_month_") + a.filter;
      for (const std::string& d : a.chosen) name += "_" + d;
      if (a.company) name += "_company";
      if (a.calendar) name += "_calendar";
      if (a.details) name += "_details";
      if (a.pagelen) name += "_pagelen" + std::to_string(a.pagelen);
      return name;
    });
