/*
 * Checks case-blind string comparison over a table of pairs, each tried in both argument orders.
 */
#include "base/nocase.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* a;
  const char* b;
  bool same;
};

TEST(NoCase, LettersMatchInEitherCase) {
  // The last two pairs differ only by 0x20, as letter cases do, so blindly masking that bit would
  // match them.
  for (Case c : {Case{"ACME", "acme", true}, Case{"MixEd", "mIXeD", true}, Case{"", "", true},
                 Case{"prn", "PRN", true}, Case{"a1-b", "A1-B", true}, Case{"acme", "acm", false},
                 Case{"acm", "acme", false}, Case{"acme", "acne", false}, Case{"zz", "ZZ", true},
                 Case{"[", "{", false}, Case{"@", "`", false}}) {
    EXPECT_EQ(base::sameletters(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(base::sameletters(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

}  // namespace
