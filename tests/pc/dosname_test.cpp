// DOS name rules: the 8.3 form, wildcards and device names.
#include <gtest/gtest.h>

#include "pc/dosfile.h"
#include "pc/dosname.h"

namespace {

// A valid name has one to eight characters, then optionally a dot with one to three more. A dot
// with nothing before or after it fails, and so do wildcards, blanks and bytes beyond ASCII.
TEST(DosName, Valid83) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"C.REM", true},       {"c.rem", true},        {"ABCDEFGH.XYZ", true}, {"A", true},
      {"README", true},      {"a_b-c$~!.#@", true},  {"ABCDEFGHI.DT", false}, {"A.DTXY", false},
      {"A.B.C", false},      {".profile", false},    {"..", false},          {"A.", false},
      {"", false},           {"A B.DT", false},      {"A+B.DT", false},      {"A[1].DT", false},
      {"Q?.DT", false},      {"*.DT", false},        {"A;B", false},         {"caf\xC3\xA9.dt", false},
      {"a\tb", false},       {"A=B", false},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::dosvalid83(c.name), c.valid) << c.name;
}

// A question mark at the end of a part may match nothing, so A?.DT takes A.DT but not ABC.DT.
// C.RE? refuses C.R because the E must be there. A pattern part that is too long is cut:
// ABCDEFGHIJ.DT finds ABCDEFGH.DT.
TEST(DosName, WildcardsMatchNameAndExtensionApart) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.hdr", "SAMPLE.HDR", true},  {"*.HDR", "sample.hdr", true},  {"*.hdr", "SAMPLE.HD", false},
      {"*.hdr", "SAMPLE", false},     {"*.*", "SAMPLE", true},         {"*.*", "A.B", true},
      {"*", "README", true},          {"*", "README.TXT", false},      {"A?.DT", "AB.DT", true},
      {"A?.DT", "A.DT", true},        {"A?.DT", "ABC.DT", false},      {"????????.???", "X.Y", true},
      {"C.RE?", "C.RE0", true},       {"C.RE?", "C.REM", true},        {"C.RE?", "C.RE", true},
      {"C.RE?", "C.R", false},        {"A*B.DT", "AXYZ.DT", true},     {"*.D*", "X.DT", true},
      {"*.D*", "X.TD", false},        {"x.dt", "X.DT", true},          {"a.b.c", "A.B", false},
      {"ABCDEFGHIJ.DT", "ABCDEFGH.DT", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pc::doswildmatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// The last path component decides, without its extension, trailing blank or case: sub\NUL is the
// device, but in NUL\x the last part is x. LPT stops at 3 and COM at 4.
TEST(DosName, DeviceNames) {
  struct Case {
    const char* path;
    const char* device;
  } cases[] = {
      {"NUL", "NUL"},   {"nul", "NUL"},         {"nul.txt", "NUL"},   {"sub\\NUL", "NUL"},
      {"a/b/Nul.x", "NUL"}, {"PRN", "PRN"},     {"prn.lst", "PRN"},   {"LPT1", "LPT1"},
      {"lpt2", "LPT2"}, {"LPT3.DOC", "LPT3"},   {"LPT4", ""},         {"LPT0", ""},
      {"CON", "CON"},   {"aux", "AUX"},         {"COM1", "COM1"},     {"com4.dat", "COM4"},
      {"COM5", ""},     {"NULL", ""},           {"NU", ""},           {"X.NUL", ""},
      {"NUL\\x", ""},   {"C.REM", ""},          {"", ""},             {"NUL ", "NUL"},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::dosdevicename(c.path), c.device) << c.path;
}

// Trailing blanks and dots are dropped from a component, yet the components . and .. must survive
// or relative paths would break.
TEST(DosName, PathsTakeBackslashesAndDropPadding) {
  EXPECT_EQ(pc::dospath("DATA\\SUB\\NAME.DT "), "DATA/SUB/NAME.DT");
  EXPECT_EQ(pc::dospath("\\ROOT\\x"), "/ROOT/x");
  EXPECT_EQ(pc::dospath("a /b"), "a/b");
  EXPECT_EQ(pc::dospath("README."), "README");
  EXPECT_EQ(pc::dospath("NAME . "), "NAME");
  EXPECT_EQ(pc::dospath("..\\.\\x."), ".././x");
  EXPECT_EQ(pc::dosdirpart("a/b/c"), "a/b");
  // The parent of a file in the root keeps its slash; an empty result would mean a name without a
  // directory, as in the next check.
  EXPECT_EQ(pc::dosdirpart("/c"), "/");
  EXPECT_EQ(pc::dosdirpart("c"), "");
  EXPECT_EQ(pc::doslastpart("a/b/c.dt"), "c.dt");
}

TEST(DosName, SystemSwitches) {
  EXPECT_EQ(pc::dosversion(), 0x0616);
  EXPECT_FALSE(pc::dosgetbreak());
  pc::dossetbreak(true);
  EXPECT_TRUE(pc::dosgetbreak());
  // The break switch outlives a single call, so the reset both proves that it returns to off and
  // leaves it off for later tests.
  pc::dosreset();
  EXPECT_FALSE(pc::dosgetbreak());
}

}  // namespace
