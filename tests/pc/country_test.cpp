// Country information: the mapping of locale facts onto the DOS block, the
// C locale, and real locales.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "pc/country.h"

namespace {

using pc::CountryBlock;
using pc::LocaleFacts;

// The fields callers use, in one comparable value.
struct Settings {
  int dateorder;
  std::string currency, thousands, decimal, datesep, timesep;
  int currencyformat;
  int timeformat;
  std::string listsep;
  bool operator==(const Settings&) const = default;
};

void PrintTo(const Settings& s, std::ostream* os) {
  *os << s.dateorder << " [" << s.currency << "] [" << s.thousands << "] [" << s.decimal << "] ["
      << s.datesep << "] [" << s.timesep << "] " << s.currencyformat << " " << s.timeformat << " ["
      << s.listsep << "]";
}

Settings settings(const CountryBlock& b) {
  return {b.dateorder, b.currency, b.thousands, b.decimal, b.datesep, b.timesep,
          b.currencyformat, b.timeformat, b.datalistsep};
}

const Settings us{0, "$", ",", ".", "/", ":", 0, 1, ","};

TEST(Country, FactsMapOntoTheDosBlock) {
  struct Case {
    const char* what;
    LocaleFacts facts;
    Settings want;
  } cases[] = {
      {"nothing known (C)", {}, us},
      {"en_US", {"%m/%d/%Y", "%r", ".", ",", "$", "USD ", true, false}, {0, "$", ",", ".", "/", ":", 0, 0, ","}},
      {"%D form", {"%D", "%T", ".", "", "", "", true, false}, us},
      {"de_DE", {"%d.%m.%Y", "%T", ",", ".", "\xE2\x82\xAC", "EUR ", false, true},
       {1, "EUR", ".", ",", ".", ":", 3, 1, ";"}},
      {"sv_SE", {"%Y-%m-%d", "%H:%M:%S", ",", "\xE2\x80\xAF", "kr", "SEK ", false, true},
       {2, "kr", " ", ",", "-", ":", 3, 1, ";"}},
      {"%F form", {"%F", "%H.%M", ".", ",", "", "", true, false}, {2, "$", ",", ".", "-", ".", 0, 1, ","}},
      {"en_GB", {"%d/%m/%y", "%T", ".", ",", "\xC2\xA3", "GBP ", true, false},
       {1, "\x9C", ",", ".", "/", ":", 0, 1, ","}},
      {"no thousands, decimal comma", {"%d.%m.%y", "%T", ",", "", "", "", true, false},
       {1, "$", ".", ",", ".", ":", 0, 1, ";"}},
      {"yen, cent, peseta, florin", {"%m-%d-%y", "%T", ".", ",", "\xC2\xA5\xC2\xA2\xE2\x82\xA7\xC6\x92", "", true, true},
       {0, "\x9D\x9B\x9E\x9F", ",", ".", "-", ":", 2, 1, ","}},
      {"ja_JP, wide yen", {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H\xE6\x99\x82%M\xE5\x88\x86", ".", ",",
                           "\xEF\xBF\xA5", "JPY ", true, false},
       {2, "JPY", ",", ".", "-", ":", 0, 1, ","}},
      {"flags and modifiers", {"%e.%-m.%EY", "%OH:%OM", ",", "'", "Fr.", "CHF ", true, true},
       {1, "Fr.", "'", ",", ".", ":", 2, 1, ";"}},
      {"symbol too long", {"%d/%m/%Y", "%T", ".", ",", "US$$$", "USD ", true, false},
       {1, "USD", ",", ".", "/", ":", 0, 1, ","}},
      {"thousands same as decimal", {"%m/%d/%y", "%T", ",", ",", "$", "", true, false},
       {0, "$", ".", ",", "/", ":", 0, 1, ";"}},
      {"multibyte decimal", {"%m/%d/%y", "%T", "\xD9\xAB", "\xD9\xAC", "$", "", true, false}, us},
  };
  for (const Case& c : cases) EXPECT_EQ(settings(pc::countryfromfacts(c.facts)), c.want) << c.what;
}

TEST(Country, DigitsAndUnusedFields) {
  LocaleFacts facts;
  facts.digits = 0;
  CountryBlock b = pc::countryfromfacts(facts);
  EXPECT_EQ(b.currencydigits, 0);
  std::uint32_t casemap = b.casemap;  // packed: no reference to it
  EXPECT_EQ(casemap, 0u);
  for (char c : b.reserved) EXPECT_EQ(c, 0);
  facts.digits = 127;  // CHAR_MAX: the locale does not say
  EXPECT_EQ(pc::countryfromfacts(facts).currencydigits, 2);
}

// Reads the country settings with the user's locale set to `name`.
CountryBlock countryin(const char* name) {
  setenv("LC_ALL", name, 1);
  CountryBlock b = pc::doscountry();
  unsetenv("LC_ALL");
  return b;
}

}  // namespace

// With LOCPATH set, the C library's newlocale keeps the search path it
// builds from it (a few bytes a call, never freed): not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

// The real locales read here are built by localedef from the C library's
// locale sources (the locales package) into a directory of the build tree
// that LOCPATH names, so that a machine with only the C locale runs these
// cases too. Each is built once; test processes running at the same time
// each build their own and the first rename wins.
::testing::AssertionResult made(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(CALGEN_BINARY_DIR) / "test-locales";
  const fs::path done = dir / name;
  fs::create_directories(dir);
  setenv("LOCPATH", dir.c_str(), 1);
  if (fs::exists(done / "LC_CTYPE")) return ::testing::AssertionSuccess();
  std::string work = (dir / "build.XXXXXX").string();
  if (mkdtemp(work.data()) == nullptr) return ::testing::AssertionFailure() << "no room in " << dir;
  const std::size_t dot = name.find('.');
  const std::string command = "localedef -c -i " + name.substr(0, dot) + " -f " + name.substr(dot + 1) +
                              " '" + work + "/" + name + "' >/dev/null 2>&1";
  // Its exit status counts warnings too: the files it wrote decide.
  [[maybe_unused]] const int status = std::system(command.c_str());
  std::error_code ignored;
  if (fs::exists(fs::path(work) / name / "LC_CTYPE")) fs::rename(fs::path(work) / name, done, ignored);
  fs::remove_all(work, ignored);
  if (fs::exists(done / "LC_CTYPE")) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "localedef could not build " << name
                                       << " (its sources come with the locales package)";
}

TEST(Country, CLocaleGivesTheUsSettings) {
  EXPECT_EQ(settings(countryin("C")), us);
  EXPECT_EQ(settings(countryin("POSIX")), us);
  EXPECT_EQ(countryin("C").currencydigits, 2);
  // A locale the machine does not have reads as C.
  EXPECT_EQ(settings(countryin("xx_NOWHERE.UTF-8")), us);
}

TEST(Country, RealDayMonthYearLocale) {
  ASSERT_TRUE(made("de_DE.UTF-8"));
  EXPECT_EQ(settings(countryin("de_DE.UTF-8")), (Settings{1, "EUR", ".", ",", ".", ":", 3, 1, ";"}));
}

TEST(Country, RealYearMonthDayLocale) {
  ASSERT_TRUE(made("sv_SE.UTF-8"));
  EXPECT_EQ(settings(countryin("sv_SE.UTF-8")), (Settings{2, "kr", " ", ",", "-", ":", 3, 1, ";"}));
}

TEST(Country, ReadingTheLocaleLeavesTheProgramsOwnAlone) {
  ASSERT_TRUE(made("de_DE.UTF-8"));
  std::setlocale(LC_ALL, "C");
  countryin("de_DE.UTF-8");
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_STREQ(nl_langinfo(D_FMT), "%m/%d/%y");
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  EXPECT_STREQ(text, "1.5");
}

}  // namespace
