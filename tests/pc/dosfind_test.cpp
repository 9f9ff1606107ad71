// The directory search: ordinary files with valid 8.3 names, DOS wildcards,
// in name order.
#include <sys/stat.h>

#include "dos_fixture.h"

namespace {

using Names = std::vector<std::string>;

class DosFind : public DosDir {
 protected:
  void SetUp() override {
    DosDir::SetUp();
    for (const char* name : {"zeta.hdr", "Alpha.HDR", "beta.hdr", "b.hdr", "A.hdr", "sample.dt",
                             "SAMPLE.hdr.bak", "longername.hdr", "two.dots.hdr", "bad+name.hdr",
                             ".hdr", "blank x.hdr", "NOEXT", "c.rem", "c.re0", "c.re1", "C.R", "con.hdr",
                             "Nul.hdr"})
      put(name, "x");
    // The directory and both links match *.hdr by name, yet the expected list holds just link.hdr,
    // so the search has to look at what a link leads to.
    std::filesystem::create_directory("dir.hdr");
    std::filesystem::create_symlink("zeta.hdr", "link.hdr");
    std::filesystem::create_symlink("nowhere", "dead.hdr");
    put("Data/one.dt", "x");
    put("Data/Two.DT", "x");
  }
};

TEST_F(DosFind, OrdinaryValidNamesInNameOrder) {
  // Case does not count in the order: A, Alpha, b, beta. The files con.hdr and Nul.hdr are left
  // out because a device name stays one with an extension.
  EXPECT_EQ(pc::dosfind("*.hdr"), (Names{"A.hdr", "Alpha.HDR", "b.hdr", "beta.hdr", "link.hdr", "zeta.hdr"}));
  EXPECT_EQ(pc::dosfind("*.HDR"), pc::dosfind("*.hdr"));
}

TEST_F(DosFind, Wildcards) {
  struct Case {
    const char* pattern;
    Names names;
  } cases[] = {
      {"c.re?", {"c.re0", "c.re1", "c.rem"}},
      {"c.r??", {"C.R", "c.re0", "c.re1", "c.rem"}},
      {"C.RE?", {"c.re0", "c.re1", "c.rem"}},
      {"c.re0", {"c.re0"}},
      {"?.hdr", {"A.hdr", "b.hdr"}},
      {"??????.*", {"A.hdr", "Alpha.HDR", "b.hdr", "beta.hdr", "C.R", "c.re0", "c.re1", "c.rem",
                    "link.hdr", "NOEXT", "sample.dt", "zeta.hdr"}},
      {"*", {"NOEXT"}},
      {"s*.d*", {"sample.dt"}},
      {"data\\*.dt", {"one.dt", "Two.DT"}},
      {"nosuch\\*.*", {}},
      {"*.xyz", {}},
      {"a.b.*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::dosfind(c.pattern), c.names) << c.pattern;
}

TEST_F(DosFind, AbsolutePattern) {
  // DATA has to find the directory Data, so case is ignored in the path as well as in the file
  // name.
  EXPECT_EQ(pc::dosfind(dir.string() + "\\DATA\\T*.*"), (Names{"Two.DT"}));
}

}  // namespace
