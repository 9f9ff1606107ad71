// The destination list: the screen, the printer and the capture file, with
// ESC and the ways back to the list.
#include "report/destination.h"

#include "report/report_fixture.h"
#include "report/shown.h"
#include "term/video.h"

#include <filesystem>

namespace {

using namespace word;

class Destination : public Report {
 protected:
  // Stages: the keys pressed once the list, or the name field, is up.
  static void atthelist(const Keys& keys) {
    then([keys] {
      EXPECT_EQ(text(23, 1, 20), "output destination :");
      EXPECT_TRUE(shown("Screen"));
      EXPECT_TRUE(shown("Printer"));
      EXPECT_TRUE(shown("Capturefile"));
      press(keys);
    });
  }
  static void atthename(const Keys& keys) {
    then([keys] {
      EXPECT_EQ(text(23, 1, 20), "Capture file name:  ");
      EXPECT_STREQ(helptopic, "capname");
      press(keys);
    });
  }
};

TEST_F(Destination, ScreenIsTheFirstItem) {
  rptnonstop = 1;
  atthelist(Keys{enter});
  EXPECT_EQ(outdest(ttyattr(3)), 0);
  EXPECT_EQ(rptdest, dest_screen);
  EXPECT_EQ(rptscreen, 1);
  EXPECT_EQ(rptenabled, 1);
  EXPECT_EQ(rptnonstop, 0);
  EXPECT_EQ(ttyrows(), 25);
  ttyflush();
  EXPECT_EQ(message(), "");
}

TEST_F(Destination, EscLeavesTheList) {
  atthelist(Keys{esc});
  EXPECT_EQ(outdest(ttyattr(3)), -1);
  EXPECT_EQ(rptdest, -1);
}

TEST_F(Destination, PrinterOpensWithItsSetup) {
  settext(prnsetup, sizeof prnsetup, "INIT");
  atthelist(Keys{down, enter});
  EXPECT_EQ(outdest(ttyattr(3)), 0);
  EXPECT_EQ(rptdest, dest_printer);
  EXPECT_EQ(rptscreen, 0);
  EXPECT_EQ(printed(), "INIT");
}

TEST_F(Destination, PrinterFaultEscBackToTheList) {
  pc::script::setprinter(1, pc::script::Printer::offline);
  atthelist(Keys{down, enter});
  then([] {
    EXPECT_TRUE(shown("A printer I/O error error occurred."));
    EXPECT_EQ(message(), "redirecting print output -");
    press(Keys{esc});
  });
  atthelist(Keys{esc});
  EXPECT_EQ(outdest(ttyattr(3)), -1);
}

TEST_F(Destination, CaptureFileByName) {
  atthelist(Keys{down, down, enter});
  atthename(typed("out.txt") + Keys{enter});
  EXPECT_EQ(outdest(ttyattr(3)), 0);
  EXPECT_STREQ(capname, "out.txt");
  EXPECT_EQ(rptdest, dest_capture);
  EXPECT_GE(rptfd, 0);
  rptbegin(nullptr, 80, 60, 58);
  rptputs("x\n");
  rptfinish();
  EXPECT_EQ(slurp("out.txt"), "x\n\f");
}

TEST_F(Destination, EscAtTheNameBackToTheList) {
  atthelist(Keys{down, down, enter});
  atthename(Keys{esc});
  atthelist(Keys{esc});
  EXPECT_EQ(outdest(ttyattr(3)), -1);
}

TEST_F(Destination, KeptFileAsksForTheNameAgain) {
  std::ofstream("old.txt") << "keep me";
  atthelist(Keys{down, down, enter});
  atthename(typed("old.txt") + Keys{enter});
  then([] { press(Keys{esc}); });  // the exists box
  atthename(typed("new.txt") + Keys{enter});
  EXPECT_EQ(outdest(ttyattr(3)), 0);
  EXPECT_STREQ(capname, "new.txt");
  EXPECT_EQ(slurp("old.txt"), "keep me");
}

TEST_F(Destination, TallScreenWhenTheHeaderAsks) {
  restart(43);
  tallreports = 1;
  atthelist(Keys{enter});
  EXPECT_EQ(outdest(ttyattr(3)), 0);
  EXPECT_EQ(ttyrows(), 43);
}

TEST_F(Destination, SpooledOutputIsRefused) {
  then([] {
    EXPECT_EQ(message(), "spooled output not supported.");  // the key wait's dot
    press(Keys{word::enter});
  });
  EXPECT_EQ(rptopen(ttyattr(3), dest_spooled), 0);
  EXPECT_EQ(rptenabled, 0);
}

// The name field has no exit keys: Enter with nothing typed, or with the
// cursor at the start of the name, asks for input and stays in the field.
TEST_F(Destination, EnterOnAnEmptyNameAsksForInput) {
  static int beeps;
  atthelist(Keys{down, down, enter});
  then([] {
    beeps = pc::script::beeps();
    press(Keys{enter});
  });
  then([] {
    EXPECT_EQ(message(), "input is required");
    EXPECT_EQ(pc::script::beeps(), beeps + 1);
    EXPECT_EQ(text(23, 1, 20), "Capture file name:  ") << "still in the field";
    press(typed("out.txt") + Keys{home, enter});
  });
  then([] {
    EXPECT_EQ(message(), "input is required");
    press(Keys{end, enter});
  });
  EXPECT_EQ(outdest(ttyattr(3)), 0);
  EXPECT_STREQ(capname, "out.txt");
}

TEST_F(Destination, BadPrinterPortIsShownBeforeTheList) {
  prnportno = 4;
  atthelist(Keys{down, enter});
  then([] {
    EXPECT_EQ(message(), "the printer port must be 1, 2 or 3.");
    press(Keys{enter});
  });
  atthelist(Keys{esc});
  EXPECT_EQ(outdest(ttyattr(3)), -1);
}

// Names that lead to a file this program reads are refused before anything
// is opened for writing, whatever the case, the path or a link on the way.
TEST_F(Destination, FilesOfTheDatabasesAreNotCaptureFiles) {
  for (const char* f : {"C.rem", "C.re0", "ACME.hdr", "ACME.dt", "orrery.hlp"}) std::ofstream(f) << f;
  std::filesystem::create_directory("sub");
  std::filesystem::create_symlink("../C.rem", "sub/link.txt");
  const char* names[] = {"c.rem", "C.REM", "c.re0", "C.RE3", "acme.dt", "ACME.HDR", "new.dt", "Orrery.Hlp",
                         "./c.rem", "sub/../ACME.dt", "sub\\..\\c.rem", "sub/link.txt"};
  for (const char* name : names) {
    then([name] {
      EXPECT_EQ(message(), std::string(name) + " is read by this program - choose another name.");
      press(Keys{enter});
    });
    std::strcpy(capname, name);
    EXPECT_EQ(rptopen(ttyattr(3), dest_capture), 0) << name;
    EXPECT_EQ(rptfd, -1) << name;
  }
  for (const char* f : {"C.rem", "C.re0", "ACME.hdr", "ACME.dt", "orrery.hlp"}) EXPECT_EQ(slurp(f), f);
  EXPECT_FALSE(std::filesystem::exists("new.dt"));
  // Names like them elsewhere, and other names here, are ordinary files.
  for (const char* name : {"sub/notes.dt", "c.remark", "c.re", "dt", "report.txt"}) {
    std::strcpy(capname, name);
    EXPECT_EQ(rptopen(ttyattr(3), dest_capture), 1) << name;
    rptclose();
  }
}

TEST_F(Destination, DatabaseFileNameAsksForTheNameAgain) {
  std::ofstream("C.rem") << "reminders";
  atthelist(Keys{down, down, enter});
  atthename(typed("c.rem") + Keys{enter});
  then([] { press(Keys{enter}); });  // the refusal
  atthename(typed("out.txt") + Keys{enter});
  EXPECT_EQ(outdest(ttyattr(3)), 0);
  EXPECT_STREQ(capname, "out.txt");
  EXPECT_EQ(slurp("C.rem"), "reminders");
}

}  // namespace
