// The capture file: a new file, an existing one (kept or replaced), names
// that are not files or cannot be opened, the DOS printer device and a
// write that falls short.
#include "report/capture.h"
#include "report/device.h"

#include <filesystem>

#include "report/report_fixture.h"
#include "report/shown.h"

namespace {

using namespace word;

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// caller goes on; binary mode keeps them exactly as given.
void writefile(const char* name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// rptopen gets no name as an argument: the file name travels through the global capname, which
// must be filled first and must have room for it. The result is 1 when the file is open and 0 when
// it was refused.
std::int16_t opencapture(const char* name) {
  std::strcpy(capname, name);
  return rptopen(ttyattr(3), dest_capture);
}

// Runs one whole report without a header. Text of at least one line ends with a form feed, since
// the 58 body lines leave room for it on a page of 60.
void report(const char* text) {
  rptbegin(nullptr, 80, 60, 58);
  rptputs(text);
  rptfinish();
}

TEST_F(Report, CaptureFileGetsTheDeviceLines) {
  rptmargin = 2;
  settext(rptlineend, sizeof rptlineend, "\r\n");
  ASSERT_EQ(opencapture("out.txt"), 1);
  EXPECT_GE(rptfd, 0);
  report("a\n\nb\n");
  EXPECT_EQ(rptfd, -1);  // closed by the report's end
  // The blank line carries the margin of 2 and the terminator as well, but the closing form feed
  // gets neither.
  EXPECT_EQ(slurp("out.txt"), "  a\r\n  \r\n  b\r\n\f");
}

struct ExistsCase {
  const char* name;
  const char* ondisk;
  std::uint16_t key;
  // Gives the expected result of rptopen too: 1 when replaced, 0 when the old file is kept.
  bool replaced;
};

class Exists : public Report, public ::testing::WithParamInterface<ExistsCase> {};

TEST_P(Exists, AskedBeforeReplacing) {
  const ExistsCase& c = GetParam();
  // Longer than the "new\n\f" written later, so a replacement that failed to cut the file first
  // would leave a tail of the old bytes.
  writefile(c.ondisk, "old contents that are longer\n");
  const int beeps = pc::script::beeps();
  // The stage is queued before the open, because opencapture does not return until the question
  // has its key.
  then([&c] {
    EXPECT_TRUE(shown("The file out.txt already exists."));
    EXPECT_TRUE(shown("Press ESC to re-enter, any other key to overwrite."));
    press(Keys{c.key});
  });
  EXPECT_EQ(opencapture("out.txt"), c.replaced ? 1 : 0);
  EXPECT_EQ(pc::script::beeps(), beeps + 1);
  if (c.replaced) report("new\n");
  // A replaced file gets the name as typed.
  EXPECT_EQ(slurp(c.replaced ? "out.txt" : c.ondisk),
            c.replaced ? "new\n\f" : "old contents that are longer\n");
  // Looks at the first directory entry only, so it relies on the test's directory holding nothing
  // but this file. With OUT.TXT on disk and out.txt typed, the entry must end up as out.txt.
  EXPECT_EQ(std::filesystem::directory_iterator(".")->path().filename(),
            c.replaced ? "out.txt" : c.ondisk);
  EXPECT_EQ(rptfd, -1);
}

INSTANTIATE_TEST_SUITE_P(Keys, Exists,
                         ::testing::Values(ExistsCase{"EscKeepsIt", "out.txt", esc, false},
                                           ExistsCase{"EnterReplaces", "out.txt", enter, true},
                                           ExistsCase{"LetterReplaces", "out.txt", 0x1579, true},
                                           ExistsCase{"OtherCaseOnDisk", "OUT.TXT", enter, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Report, DirectoryIsNotARegularFile) {
  std::filesystem::create_directory("sub");
  then([] {
    EXPECT_EQ(message(), "sub is not a regular file.");
    EXPECT_EQ(attr(24, 1), ttyattr(11));
    press(Keys{enter});
  });
  EXPECT_EQ(opencapture("sub"), 0);
  EXPECT_EQ(rptfd, -1);
  EXPECT_TRUE(std::filesystem::is_directory("sub"));
}

TEST_F(Report, NameThatCannotBeOpened) {
  then([] {
    const std::string m = message();
    // rfind with position 0 matches at the start only, so this is a prefix test.
    EXPECT_EQ(m.rfind("can't open nodir/x.txt - ", 0), 0u) << m;
    // Longer than the fixed words plus the closing dot, so some reason must stand between them.
    EXPECT_GT(m.size(), std::string("can't open nodir/x.txt - .").size());
    press(Keys{esc});
  });
  EXPECT_EQ(opencapture("nodir/x.txt"), 0);
  EXPECT_EQ(rptfd, -1);
  EXPECT_EQ(rptenabled, 0);
}

TEST_F(Report, PrnInCapitalsIsThePrinterDevice) {
  writefile("prn.txt", "");  // no question, whatever lies about
  ASSERT_EQ(opencapture("PRN"), 1);
  report("to the printer\n");
  EXPECT_EQ(printed(), "to the printer\n\f");
}

// The file is written in large pieces: a short write shows at the first
// write of the buffer (here the report's end), and says so until the next
// report begins.
TEST_F(Report, ShortWriteStopsTheFileOutput) {
  ASSERT_EQ(opencapture("out.txt"), 1);
  rptbegin(nullptr, 80, 60, 58);
  pc::faultshortwrite(1, 2);
  rptputs("abcd\nefgh\n");
  rptfinish();
  ttyflush();
  EXPECT_EQ(message(), "printer error - out of disk space");
  EXPECT_STREQ(rptfaulttext(), "printer error - out of disk space");
  EXPECT_EQ(rptenabled, 0);
  EXPECT_EQ(rptfd, -1);
  EXPECT_EQ(slurp("out.txt"), "ab");
  rptbegin(nullptr, 80, 60, 58);
  EXPECT_STREQ(rptfaulttext(), "");
}

TEST_F(Report, ShortWriteOfAFullBufferStopsTheRest) {
  ASSERT_EQ(opencapture("out.txt"), 1);
  // Page length 0 means no page breaks and no form feed, so the file would hold the lines alone.
  rptbegin(nullptr, 80, 0, 0);
  pc::faultshortwrite(1, 100);
  const std::string line(79, 'x');
  for (int i = 0; i < 2000; ++i) rptprintf("%s\n", line.c_str());  // 160,000 bytes
  EXPECT_EQ(rptenabled, 0) << "the first 64 KiB went out short";
  EXPECT_EQ(pc::faultcount(pc::FaultOp::write), 1) << "nothing written after the failure";
  rptfinish();
  // The 100 bytes that got through are one line of 80 and the first 20 characters of the next.
  EXPECT_EQ(slurp("out.txt"), (line + "\n" + line).substr(0, 100));
}

TEST_F(Report, CaptureFileIsWrittenInLargePieces) {
  ASSERT_EQ(opencapture("out.txt"), 1);
  rptmargin = 3;
  rptbegin(nullptr, 80, 0, 0);
  std::string want;
  for (int i = 0; i < 3000; ++i) {
    rptprintf("line %d\n", i);
    want += "   line " + std::to_string(i) + "\n";
  }
  rptfinish();
  EXPECT_EQ(slurp("out.txt"), want);
  // The text comes to 37,890 bytes, less than one 64 KiB buffer, so the end of the report can
  // write it in one go.
  EXPECT_LE(pc::faultcount(pc::FaultOp::write), 2) << "not one write per piece";
}

}  // namespace
