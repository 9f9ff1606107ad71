// The layouts kept for texts that come back: the same text in the same
// style and variant is laid out once, anything else that differs is laid
// out again, and a kept layout measures as a fresh one.
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "export/pangotext.h"

namespace {

// Members are built in this order and destroyed in reverse: `cr` draws on `surface` and `text` is
// made from `cr`, so moving one up would hand it a member not yet built.
struct Page {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100), cairo_surface_destroy};
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr{cairo_create(surface.get()), cairo_destroy};
  exports::PageText text{cr.get()};
};

exports::TextStyle style(double width) {
  exports::TextStyle st;
  st.width = width;
  return st;
}

TEST(PageText, KeptLayoutsComeBackForTheSameTextStyleAndVariantOnly) {
  Page page;
  const std::string name = "M\xc3\xbcller, J\xc3\xbcrgen \xc2\xb7 Renewal of the contract";
  PangoLayout* kept = page.text.kept(name, style(60));
  EXPECT_STREQ(pango_layout_get_text(kept), name.c_str());
  // Pango counts widths in units of 1/1024, so a style width of 60 reads back as 61440.
  EXPECT_EQ(pango_layout_get_width(kept), 60 * PANGO_SCALE);
  EXPECT_TRUE(pango_layout_is_ellipsized(kept)) << "cut to its width as a fresh one is";
  EXPECT_DOUBLE_EQ(exports::PageText::height(kept), exports::PageText::height(page.text.layout(name, style(60)).get()));
  // Equal pointers show that the second request laid out nothing new; equal text or height would
  // not.
  EXPECT_EQ(page.text.kept(name, style(60)), kept);

  exports::TextStyle bold = style(60), taller = style(60);
  bold.weight = exports::Weight::bold;
  taller.lines = 2;
  const struct {
    const char* what;
    std::string text;
    exports::TextStyle st;
    int variant;
  } others[] = {{"another text", name + ".", style(60), 0}, {"another width", name, style(61), 0},
                {"bold", name, bold, 0},                    {"two lines", name, taller, 0},
                {"another variant", name, style(60), 1}};
  // Each row changes one thing against the first request. The first text is asked for again every
  // round, and the text check catches a new layout that carries the wrong words.
  for (const auto& o : others) {
    PangoLayout* l = page.text.kept(o.text, o.st, o.variant);
    EXPECT_NE(l, page.text.kept(name, style(60))) << o.what;
    EXPECT_STREQ(pango_layout_get_text(page.text.kept(o.text, o.st, o.variant)), o.text.c_str()) << o.what;
  }
}

TEST(PageText, KeptLayoutsStayRightPastTheStoresSize) {
  Page page;
  // No text repeats, from 555-0 to 555-19999. Each layout is read right after its request, so the
  // loop does not need earlier pointers to stay valid.
  for (int i = 0; i < 20000; ++i) {
    const std::string t = "555-" + std::to_string(i);
    ASSERT_STREQ(pango_layout_get_text(page.text.kept(t, style(40))), t.c_str()) << i;
  }
}

}  // namespace
