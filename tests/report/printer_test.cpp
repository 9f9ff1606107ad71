// The printer: set-up and reset strings, waiting for a ready printer, the
// fault box with its retry and stop, and ports the BIOS does not have.
#include "report/printer.h"

#include "report/device.h"

#include "report/report_fixture.h"
#include "report/shown.h"

namespace {

using namespace word;
using pc::script::Printer;

std::string faultline(const char* name) {
  return std::string("A printer ") + name + " error occurred.  It may be due";
}

TEST_F(Report, SetupBeforeAndResetAfterTheReport) {
  settext(prnsetup, sizeof prnsetup, "\x1b@S");
  settext(prnresetstr, sizeof prnresetstr, "\x1bR");
  printerreport(nullptr, 80, 60, 58);
  EXPECT_EQ(printed(), "\x1b@S");
  rptputs("a\n");
  rptfinish();
  EXPECT_EQ(printed(), "\x1b@Sa\n\f\x1bR");
  // The next report's destination ends the previous one once more.
  ASSERT_EQ(rptopen(ttyattr(3), dest_screen), 1);
  EXPECT_EQ(printed(), "\x1b@Sa\n\f\x1bR\x1bR");
}

TEST_F(Report, ResetStringSentWholeAfterAnEscStop) {
  settext(prnresetstr, sizeof prnresetstr, "RESET");
  printerreport(nullptr, 80, 60, 58);
  rptputs("a\n");
  press(Keys{esc});
  rptputs("b\n");
  rptfinish();
  EXPECT_EQ(printed(), "a\n**** REPORT STOPPED BY OPERATOR ****\n\fRESET");
  EXPECT_EQ(escapeflag, 1);
}

TEST_F(Report, PortOnTheHeaderIsUsed) {
  prnportno = 2;  // LPT3
  printerreport(nullptr, 80, 60, 58);
  rptputs("three\n");
  rptfinish();
  EXPECT_EQ(pc::script::printed(3), "three\n\f");
  EXPECT_EQ(printed(), "");
}

TEST_F(Report, PortOutsideOneToThreeIsRefused) {
  for (int port : {255, 3, 7}) {
    prnportno = static_cast<std::uint8_t>(port);
    const int beeps = pc::script::beeps();
    // The message waits for a key, so that the list drawn next does not
    // hide it.
    then([beeps] {
      EXPECT_EQ(message(), "the printer port must be 1, 2 or 3.");  // the key wait's dot
      EXPECT_EQ(pc::script::beeps(), beeps + 1);  // errline's bell, no fault box
      press(Keys{enter});
    });
    EXPECT_EQ(rptopen(ttyattr(3), dest_printer), 0) << port;
    EXPECT_EQ(pc::script::pendingkeys(), 0u);
    EXPECT_EQ(rptenabled, 0);
  }
  EXPECT_EQ(prnsend("x"), 0);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(pc::script::printed(p), "");
}

struct OpenFault {
  const char* name;
  Printer state;
  const char* fault;
};

class PrinterNotReady : public Report, public ::testing::WithParamInterface<OpenFault> {};

TEST_P(PrinterNotReady, EscStopsBeforeTheReport) {
  pc::script::setprinter(1, GetParam().state);
  settext(prnsetup, sizeof prnsetup, "SETUP");
  then([] {
    EXPECT_TRUE(shown(faultline(GetParam().fault))) << GetParam().fault;
    EXPECT_TRUE(shown("Press ESC to stop the report, ENTER to retry."));
    press(Keys{esc});
  });
  EXPECT_EQ(rptopen(ttyattr(3), dest_printer), 0);
  EXPECT_EQ(errno, -1);
  EXPECT_EQ(rptenabled, 0);
  EXPECT_EQ(printed(), "");
}

INSTANTIATE_TEST_SUITE_P(States, PrinterNotReady,
                         ::testing::Values(OpenFault{"Offline", Printer::offline, "I/O error"},
                                           OpenFault{"PaperOut", Printer::paperout, "out of paper"},
                                           OpenFault{"Absent", Printer::absent, "I/O error"}),
                         [](const auto& p) { return std::string(p.param.name); });

class Retry : public Report, public ::testing::WithParamInterface<std::uint16_t> {};

// Any key but ESC retries, not only Enter.
TEST_P(Retry, AnyKeyRetriesUntilReady) {
  pc::script::setprinter(1, Printer::offline);
  then([] { press(Keys{GetParam()}); });  // still offline: the box again
  then([] {
    pc::script::setprinter(1, Printer::ready);
    press(Keys{GetParam()});
  });
  EXPECT_EQ(rptopen(ttyattr(3), dest_printer), 1);
  EXPECT_EQ(rptenabled, 1);
  EXPECT_EQ(pc::script::pendingkeys(), 0u);
  ttyflush();
  EXPECT_FALSE(shown("A printer"));  // the box has gone
}

INSTANTIATE_TEST_SUITE_P(Keys, Retry, ::testing::Values(enter, std::uint16_t{0x1071}, f1));

TEST_F(Report, FaultWhilePrintingIsATimeoutAndEscStops) {
  settext(prnresetstr, sizeof prnresetstr, "RESET");
  printerreport(oneliner, 80, 60, 58);
  rptputs("a\n");
  pc::script::setprinter(1, Printer::paperout);  // busy: only its time-out bit
  then([] {
    EXPECT_TRUE(shown(faultline("timeout")));
    press(Keys{esc});
  });
  rptputs("b\nc\n");
  EXPECT_EQ(rptenabled, 0);
  EXPECT_EQ(escapeflag, 1);
  pc::script::setprinter(1, Printer::ready);
  rptfinish();
  // The disabled channel writes nothing more, and the printer the operator
  // gave up on is not sent its reset string.
  EXPECT_EQ(printed(), "H\na\n");
}

TEST_F(Report, FaultWhilePrintingRetriedGoesOn) {
  printerreport(nullptr, 80, 60, 58);
  rptputs("a\n");
  pc::script::setprinter(1, Printer::offline);
  then([] {
    pc::script::setprinter(1, Printer::ready);
    press(Keys{enter});
  });
  rptputs("b\n");
  rptfinish();
  EXPECT_EQ(printed(), "a\nb\n\f");
  EXPECT_EQ(escapeflag, 0);
}

TEST_F(Report, PrnfaultLooksAtTheStatusBits) {
  const struct {
    std::uint8_t status;
    int checkall;
    const char* fault;  // null: no fault
  } cases[] = {{0x90, 1, nullptr}, {0x10, 0, nullptr}, {0x08, 0, nullptr},
               {0x20, 0, nullptr}, {0x09, 0, "timeout"}, {0x21, 1, "out of paper"},
               {0x21, 0, "timeout"}, {0x29, 1, "I/O error"}, {0x28, 1, "I/O error"}, {0x01, 1, "timeout"},
               {0x46, 1, nullptr}};
  for (const auto& c : cases) {
    if (c.fault == nullptr) {
      EXPECT_EQ(prnfault(c.status, c.checkall), 0) << int(c.status);
      continue;
    }
    then([&c] {
      EXPECT_TRUE(shown(faultline(c.fault))) << int(c.status);
      press(Keys{enter});
    });
    EXPECT_EQ(prnfault(c.status, c.checkall), 1) << int(c.status);
  }
}

TEST_F(Report, FaultBoxPutsTheOutputPositionBack) {
  ttymove(7, 33);
  then([] { press(Keys{esc}); });
  EXPECT_EQ(prnfault(0x01, 0), 0);
  EXPECT_EQ(ttyrow(), 7);
  EXPECT_EQ(ttycol(), 33);
}

// The reset string is the report's last write: a fault there is the fault
// box like any other; a stop leaves the printer alone from then on.
TEST_F(Report, FaultAtTheResetStringRetried) {
  settext(prnresetstr, sizeof prnresetstr, "RESET");
  printerreport(nullptr, 80, 60, 58);
  pc::script::setprinter(1, Printer::offline);
  then([] {
    EXPECT_TRUE(shown(faultline("timeout")));
    pc::script::setprinter(1, Printer::ready);
    press(Keys{enter});
  });
  rptfinish();
  EXPECT_EQ(printed(), "RESET");
  EXPECT_STREQ(rptfaulttext(), "");
}

TEST_F(Report, FaultAtTheResetStringStopped) {
  settext(prnresetstr, sizeof prnresetstr, "RESET");
  printerreport(nullptr, 80, 60, 58);
  pc::script::setprinter(1, Printer::offline);
  then([] { press(Keys{esc}); });
  rptfinish();
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(rptenabled, 0);
  EXPECT_STREQ(rptfaulttext(), "A printer 'timeout' error occurred");
  pc::script::setprinter(1, Printer::ready);
  ASSERT_EQ(rptopen(ttyattr(3), dest_screen), 1);
  EXPECT_EQ(printed(), "") << "no reset string for a printer the operator gave up on";
}

// A printer that stops in the middle of the set-up string: the fault box;
// a retry sends the rest of the string, ESC goes back to the destination
// list without a report.
TEST_F(Report, FaultInTheSetupStringRetriedFinishesIt) {
  settext(prnsetup, sizeof prnsetup, "\x1b@SETUP");
  pc::script::setprinter(1, Printer::offline, 3);
  bool boxed = false;
  then([&boxed] {
    boxed = shown(faultline("timeout"));
    EXPECT_EQ(printed(), "\x1b@S");
    pc::script::setprinter(1, Printer::ready);
    press(Keys{enter});
  });
  printerreport(nullptr, 80, 60, 58);
  EXPECT_TRUE(boxed);
  EXPECT_EQ(printed(), "\x1b@SETUP");
  rptputs("a\n");
  rptfinish();
  EXPECT_EQ(printed(), "\x1b@SETUPa\n\f");
  EXPECT_STREQ(rptfaulttext(), "");
}

TEST_F(Report, FaultInTheSetupStringEscBackToTheList) {
  settext(prnsetup, sizeof prnsetup, "\x1b@SETUP");
  pc::script::setprinter(1, Printer::paperout, 4);
  then([] {
    EXPECT_EQ(text(23, 1, 20), "output destination :");
    press(Keys{down, enter});
  });
  then([] {
    EXPECT_TRUE(shown(faultline("timeout")));
    press(Keys{esc});
  });
  then([] {
    EXPECT_EQ(text(23, 1, 20), "output destination :");
    pc::script::setprinter(1, Printer::ready);
    press(Keys{esc});
  });
  EXPECT_EQ(outdest(ttyattr(3)), -1);
  EXPECT_EQ(printed(), "\x1b@SE") << "the rest of the string is never sent";
  EXPECT_EQ(rptenabled, 0);
}

// A stop at a fault before the report leaves nothing to say at its end:
// the next report begins afresh.
TEST_F(Report, StopBeforeTheReportIsNotTheReportsFault) {
  pc::script::setprinter(1, Printer::offline);
  then([] { press(Keys{esc}); });
  EXPECT_EQ(rptopen(ttyattr(3), dest_printer), 0);
  pc::script::setprinter(1, Printer::ready);
  printerreport(nullptr, 80, 60, 58);
  EXPECT_STREQ(rptfaulttext(), "");
}

}  // namespace
