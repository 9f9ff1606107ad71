// Loading NAME.hdr: the fields at their offsets, the hand-on of every
// setting to the layers that use it, and the three refusals.
#include <cstring>

#include "app_fixture.h"
#include "pc/scripted.h"
#include "term/attrs.h"
#include "term/keys.h"
#include "term/mouse.h"
#include "term/settings.h"

namespace {

// A header built byte by byte at the documented offsets.
struct RawHeader {
  // The length, 9422, is that of a whole header, whose last byte the tests read as bytes[9421]; a
  // test sets just the fields it is about and leaves the others zero.
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(9422, 0);
  // Two bytes, low one first, make the magic number 0x340B. Without them hdrload() would refuse
  // the header as a wrong version before any setting was handed on.
  RawHeader() { bytes[0] = 0x0B, bytes[1] = 0x34; }
  RawHeader& at(std::size_t off, std::uint8_t v) { return bytes[off] = v, *this; }
  RawHeader& le16(std::size_t off, std::uint16_t v) {
    bytes[off] = static_cast<std::uint8_t>(v), bytes[off + 1] = static_cast<std::uint8_t>(v >> 8);
    return *this;
  }
  // Copies no NUL: the zeros already in the vector end the text, so a text as long as its field
  // leaves the field unterminated.
  RawHeader& text(std::size_t off, const char* s) {
    std::memcpy(&bytes[off], s, std::strlen(s));
    return *this;
  }
};

class HeaderLoad : public AppTest {
 protected:
  int load(const RawHeader& h) {
    writefile("DB.hdr", h.bytes);
    return hdrload("DB");
  }
  // Checks the return value here and gives the caller the message printed on stdout. EXPECT is
  // used because ASSERT needs a function returning void.
  static std::string loadfails(const char* name) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(hdrload(name), -1);
    return testing::internal::GetCapturedStdout();
  }
};

}  // namespace

TEST_F(HeaderLoad, EverySettingIsHandedOn) {
  // The scripted driver has to be there before the load, since it is the load that resets it and
  // turns the mouse on.
  pc::script::mousepresent(true);
  RawHeader h;
  h.at(60, 0).at(61, 5).text(62, "\r\n").at(69, 1).at(71, 1).at(7083, 1).le16(7084, 16).le16(7086, 32);
  h.at(7088, 1).at(7680, 2).at(7681, 1).text(7682, "\x1b@").text(7713, "\x1b" "E").at(7744, 66).at(7745, 3);
  ASSERT_EQ(load(h), 1);
  EXPECT_EQ(ttysettings.soundon, 0);
  EXPECT_EQ(ttysettings.colourscheme, 5);
  EXPECT_EQ(ttysettings.snowcheck, 1);
  EXPECT_EQ(ttysettings.graphchars, 1);
  EXPECT_EQ(tallreports, 1);
  EXPECT_EQ(ttyattrtable(), attrscheme(5)) << "the switches reach ttyvideo before it picks the table";
  EXPECT_TRUE(mousepresent());
  // Twice and four times the mickeys per pixel: the pointer moves half and a
  // quarter as far as the hand.
  mousecentre();
  const MouseCell centre = mouseposition();
  // A move of 8 each way comes out as 8 / 2 = 4 columns and 8 / 4 = 2 rows.
  pc::script::mousemove(8, 8);
  inputready();
  EXPECT_EQ(mouseposition().col - centre.col, 4);
  EXPECT_EQ(mouseposition().row - centre.row, 2);
  // The header counts ports from 1 and the printer layer from 0, so the 2 stored at 7680 arrives
  // as 1.
  EXPECT_EQ(prnportno, 1);
  EXPECT_STREQ(prnsetup, "\x1b@");
  EXPECT_STREQ(prnresetstr, "\x1b" "E");
  EXPECT_EQ(rptmargin, 3);
  EXPECT_STREQ(rptlineend, "\r\n");
  EXPECT_EQ(hdrrec.pagelen(), 66);
}

TEST_F(HeaderLoad, SwitchedOffSettingsLeaveTheirLayersAlone) {
  // A driver is present here too, so the missing mouse below can be due to the header's switch
  // alone.
  pc::script::mousepresent(true);
  RawHeader h;
  // The mickeys and both printer strings are filled in while their switches, 7083 and 7681, are 0:
  // a load that ignored a switch would show up below.
  h.at(61, 9).at(7083, 0).le16(7084, 4).at(7680, 1).at(7681, 0).text(7682, "init").text(7713, "reset");
  ASSERT_EQ(load(h), 1);
  EXPECT_FALSE(mousepresent()) << "mouseon 0: the driver is not reset";
  EXPECT_EQ(prnportno, 0);
  EXPECT_STREQ(prnsetup, "");
  EXPECT_STREQ(prnresetstr, "");
  EXPECT_EQ(ttyattrtable(), attrscheme(9));
}

TEST_F(HeaderLoad, LineTerminatorOfAtMostFourCharacters) {
  const struct {
    const char* lineend;
    const char* want;
  } cases[] = {
      {"\r\n", "\r\n"},
      {"\n", "\n"},
      {"\r\n\r\n", "\r\n\r\n"},
      {"\r\n\r\n\r", "\n"},  // five characters fill the field: the built-in one stays
      {"", "\n"},            // no terminator at all would run the lines together
  };
  for (const auto& c : cases) {
    // Puts the built-in terminator back. A refused one leaves the setting as it was, so the fourth
    // case would otherwise still see the third case's four characters.
    rptsettingsreset();
    RawHeader h;
    h.text(62, c.lineend);
    ASSERT_EQ(load(h), 1);
    EXPECT_STREQ(rptlineend, c.want) << "lineend of " << std::strlen(c.lineend) << " characters";
  }
}

TEST_F(HeaderLoad, HostileTextsAndMarginStayInBounds) {
  RawHeader h;
  h.at(7681, 1).at(7745, 0xF6);  // a margin of -10
  // Two fields of 31 bytes, 7682 to 7712 and 7713 to 7743. Each must be cut to 30 characters, and
  // the first must not run on into the second.
  std::memset(&h.bytes[7682], 'x', 62);  // both strings without their NUL
  // Fills the 11 name bytes of each of the 34 entries, leaving no NUL; the name read back is cut
  // to 10 characters.
  for (std::size_t k = 0; k < 34; ++k) std::memset(&h.bytes[7105 + 15 * k], 'n', 11);
  ASSERT_EQ(load(h), 1);
  EXPECT_EQ(std::strlen(prnsetup), 30u);
  EXPECT_EQ(std::strlen(prnresetstr), 30u);
  EXPECT_EQ(rptmargin, 0);
  EXPECT_EQ(hdrrec.specialday(33).sdname.size(), 10u);
}

TEST_F(HeaderLoad, ShortHeaderLoadsWithZerosBehind) {
  writefile("DB.hdr", {0x0B, 0x34, 0, 0, 0});
  // Dirties the record first, so that the zeros found below prove the load clears what the five
  // bytes of the file do not cover.
  hdrrec.bytes.fill(0xAA);
  ASSERT_EQ(hdrload("DB"), 1);
  EXPECT_EQ(hdrrec.magic(), 0x340B);
  EXPECT_EQ(hdrrec.bytes[9421], 0);
  EXPECT_EQ(hdrrec.leftmargin(), 0);
  EXPECT_STREQ(rptlineend, "\n");
}

TEST_F(HeaderLoad, NameIsMatchedWithoutRegardToCase) {
  writefile("db.HDR", RawHeader().bytes);
  EXPECT_EQ(hdrload("DB"), 1);
}

TEST_F(HeaderLoad, Refusals) {
  EXPECT_EQ(loadfails("NONE"), "can't open NONE.hdr\n");
  writefile("EMPTY.hdr", {});
  EXPECT_EQ(loadfails("EMPTY"), "Cannot read EMPTY.hdr\n");
  writefile("OLD.hdr", {0x0B, 0x35});
  EXPECT_EQ(loadfails("OLD"), "Wrong version OLD.hdr\n");
  // A single byte can be read but holds only half of the magic number, so it is refused for its
  // version and not as unreadable.
  writefile("ONE.hdr", {0x0B});
  EXPECT_EQ(loadfails("ONE"), "Wrong version ONE.hdr\n");
  std::filesystem::create_directory("DIR.hdr");
  EXPECT_EQ(loadfails("DIR"), "can't open DIR.hdr\n");
}

TEST(HeaderRecordTest, SpecialDayNamesByFirstMatchingRange) {
  HeaderRecord r;
  // Writes entry k: the name at its start, the first day at +11 and the last at +13, low byte
  // first. Day 46000 is 0xB3B0, stored as 0xB0, 0xB3.
  auto put = [&](int k, const char* name, std::uint16_t first, std::uint16_t last) {
    const std::size_t at = 7105 + 15 * static_cast<std::size_t>(k);
    std::memcpy(&r.bytes[at], name, std::strlen(name));
    r.bytes[at + 11] = static_cast<std::uint8_t>(first), r.bytes[at + 12] = static_cast<std::uint8_t>(first >> 8);
    r.bytes[at + 13] = static_cast<std::uint8_t>(last), r.bytes[at + 14] = static_cast<std::uint8_t>(last >> 8);
  };
  put(0, "Christmas", 46000, 46000);
  // Overlaps entry 0 on day 46000, where the lower entry wins. Days 45999 and 46006 show that both
  // ends of a range belong to it, and 46007 that it stops there.
  put(1, "Xmas Break", 45999, 46006);
  put(33, "Last", 60000, 60000);
  EXPECT_EQ(r.specialname(46000), "Christmas");
  EXPECT_EQ(r.specialname(45999), "Xmas Break");
  EXPECT_EQ(r.specialname(46006), "Xmas Break");
  EXPECT_EQ(r.specialname(46007), "");
  EXPECT_EQ(r.specialname(60000), "Last");
  EXPECT_EQ(r.specialname(0), "") << "empty entries hold only day 0";
}
