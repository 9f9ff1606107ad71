// The text store: what its threads lay out, each on a Pango of its own, is
// what the page's own context lays out, glyph for glyph and in the page's
// fonts; and a kept text drawn at any offset is what Pango itself draws,
// in a PDF byte for byte.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "export/glyphbatch.h"
#include "export/pagesink.h"
#include "export/pdfsurface.h"
#include "export/textstore.h"

namespace {

using exports::LaidRun;
using exports::LaidText;
using exports::PageText;
using exports::TextStore;
using exports::TextStyle;

// The members are built in the order written, and each needs the one before it: the context is
// made on the surface, the PageText on the context. They are destroyed in reverse, so the surface
// is let go last. In another order cr would read a surface not yet set.
struct Surface {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface;
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr{cairo_create(surface.get()), cairo_destroy};
  PageText text{cr.get()};
};

Surface pdfpage() { return Surface{{cairo_pdf_surface_create_for_stream(nullptr, nullptr, 600, 400), cairo_surface_destroy}}; }
// Image sizes of 240 by 120 pixels, four bytes each: the strike-through test works out its byte
// offsets from them, so they change together.
Surface imagepage() { return Surface{{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 120), cairo_surface_destroy}}; }

using Attrs = std::unique_ptr<PangoAttrList, exports::PangoFree>;

// The list takes over the attribute, so freeing the list is enough. A new Pango attribute spans
// the whole text until its indexes are set.
Attrs struck() {
  Attrs a(pango_attr_list_new());
  pango_attr_list_insert(a.get(), pango_attr_strikethrough_new(TRUE));
  return a;
}

Attrs grey() {
  Attrs a(pango_attr_list_new());
  pango_attr_list_insert(a.get(), pango_attr_foreground_new(0x7777, 0x7777, 0x7777));
  return a;
}

TextStyle style(double width, int lines = 1, exports::Weight weight = exports::Weight::normal,
                PangoAlignment align = PANGO_ALIGN_LEFT) {
  TextStyle st;
  st.size = 7.5;
  st.width = width;
  st.lines = lines;
  st.weight = weight;
  st.align = align;
  return st;
}

// Texts of every kind the store keeps or leaves to Pango.
const char* const texts[] = {
    "Jack Chen \xc2\xb7 Call",
    "M\xc3\xbcller, J\xc3\xbcrgen \xc2\xb7 Renewal of the contract and more words than the box holds",
    "\xe2\x9c\x93 Done and dusted",
    "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",  // right to left
    "\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1 \xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0",
    "",
};

// An ASSERT here leaves this function alone, so the caller goes on with its next text. Sizes are
// asserted before the loops because both sides are read with one index. Numbers are compared
// exactly, with no tolerance: a thread's layout must give the same values, not close ones.
void expectsame(const LaidText& a, const LaidText& b, const TextStore& sa, const TextStore& sb, const std::string& what) {
  ASSERT_EQ(a.whole, b.whole) << what;
  EXPECT_EQ(a.height, b.height) << what;
  ASSERT_EQ(a.runs.size(), b.runs.size()) << what;
  for (std::size_t r = 0; r < a.runs.size(); ++r) {
    const LaidRun &x = a.runs[r], &y = b.runs[r];
    // A font number is an index into its own store's table, and nothing here asks the stores to
    // number alike, so the fonts themselves are compared.
    EXPECT_EQ(sa.fonts()[static_cast<std::size_t>(x.font)], sb.fonts()[static_cast<std::size_t>(y.font)]) << what;
    EXPECT_EQ(x.utf8, y.utf8) << what;
    EXPECT_EQ(x.left, y.left) << what;
    EXPECT_EQ(x.baseline, y.baseline) << what;
    EXPECT_EQ(x.coloured, y.coloured) << what;
    EXPECT_EQ(x.struck, y.struck) << what;
    // For runs that are not struck both sides become 0, so whatever strikeabove holds there is
    // left out of the comparison.
    EXPECT_EQ(x.struck ? x.strikeabove : 0, y.struck ? y.strikeabove : 0) << what;
    ASSERT_EQ(x.glyphs.size(), y.glyphs.size()) << what;
    for (std::size_t g = 0; g < x.glyphs.size(); ++g) {
      EXPECT_EQ(x.glyphs[g].index, y.glyphs[g].index) << what << " glyph " << g;
      EXPECT_EQ(x.glyphs[g].x, y.glyphs[g].x) << what << " glyph " << g;
      EXPECT_EQ(x.glyphs[g].y, y.glyphs[g].y) << what << " glyph " << g;
    }
    ASSERT_EQ(x.clusters.size(), y.clusters.size()) << what;
    for (std::size_t c = 0; c < x.clusters.size(); ++c) {
      EXPECT_EQ(x.clusters[c].num_bytes, y.clusters[c].num_bytes) << what;
      EXPECT_EQ(x.clusters[c].num_glyphs, y.clusters[c].num_glyphs) << what;
    }
  }
}

TEST(TextStore, ThreadsLayOutWhatThePagesOwnContextLaysOut) {
  Surface page = pdfpage();
  TextStore alone(page.text, 1), threaded(page.text, 3);
  const Attrs kinds[] = {nullptr, struck(), grey()};
  const TextStyle styles[] = {style(0), style(60), style(60, 2), style(80, 1, exports::Weight::bold, PANGO_ALIGN_RIGHT),
                              style(90, 0, exports::Weight::normal, PANGO_ALIGN_CENTER)};
  std::vector<std::string> named;
  std::vector<TextStore::Id> ids;
  for (const auto& attrs : kinds)
    for (const TextStyle& st : styles) {
      const int a = alone.style(st, attrs.get()), b = threaded.style(st, attrs.get());
      // Many texts, so that every thread has some and the page waits for them.
      std::vector<std::string> all(std::begin(texts), std::end(texts));
      // Forty numbers from 555-1000 to 555-2443 join the six texts: 46 texts under 15 pairs of
      // attributes and style make 690 ids.
      for (int i = 0; i < 40; ++i) all.push_back("555-" + std::to_string(1000 + i * 37));
      for (const std::string& t : all) {
        const TextStore::Id id = alone.id(t, a);
        ASSERT_EQ(threaded.id(t, b), id) << "named in the same order, the same ids";
        ids.push_back(id);
        named.push_back(t);
      }
    }
  // The literal 0 stands for the first style made, the one ids[0] was named with, so this rests on
  // styles being numbered from 0.
  EXPECT_EQ(alone.id(texts[0], 0), ids[0]) << "a text named again is the same";
  alone.layout();
  threaded.layout();
  // Just the last id is waited for, yet the loop below reads them all: the test relies on ready()
  // covering the ids named earlier too.
  threaded.ready(ids.back());
  alone.ready(ids.back());
  bool anystruck = false, anycoloured = false, anyleft = false;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const LaidText& a = alone.laid(ids[k]);
    expectsame(a, threaded.laid(ids[k]), alone, threaded, named[k]);
    for (const LaidRun& r : a.runs) {
      anystruck |= r.struck;
      anycoloured |= r.coloured;
    }
    anyleft |= !a.whole;
  }
  EXPECT_TRUE(anystruck && anycoloured && anyleft) << "the cases reach every kind of run";
}

std::vector<unsigned char> pixels(cairo_surface_t* s) {
  // Cairo may hold drawing back, so the flush has to come before the bytes are read. The copy, 960
  // bytes a row times 120 rows, outlives the surface.
  cairo_surface_flush(s);
  const unsigned char* p = cairo_image_surface_get_data(s);
  return {p, p + cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s)};
}

// A kept text drawn at (x, y) through a batch, and the same text drawn there by Pango.
struct Drawn {
  std::vector<unsigned char> kept, pango;
};

// The store's steps come in the order they need: name the text, lay out, wait, draw. The parameter
// grey hides the function of that name in here.
Drawn drawboth(const std::string& text, const TextStyle& st, PangoAttrList* attrs, double x, double y, double grey) {
  Surface a = imagepage(), b = imagepage();
  TextStore store(a.text, 2);
  const TextStore::Id id = store.id(text, store.style(st, attrs));
  store.layout();
  store.ready(id);
  {
    // Drawing gathers runs in the batch and the flush puts them on the surface, so it must come
    // before the pixels are read.
    exports::GlyphBatch batch(a.cr.get());
    store.draw(batch, id, x, y, grey);
    batch.flush();
  }
  b.text.draw(b.text.layout(text, st, attrs).get(), x, y, grey);
  return {pixels(a.surface.get()), pixels(b.surface.get())};
}

// A text to draw and where, in a table of cases.
struct DrawCase {
  const char* what;
  std::string text;
  TextStyle st;
  // Borrowed: the list must outlive the table, so the tests make it first and hold it.
  PangoAttrList* attrs;
  double x, y, grey;
};

TEST(TextStore, AKeptTextDrawnAnywhereIsWhatPangoDraws) {
  const Attrs greyed = grey();
  const DrawCase cases[] = {
      {"plain", texts[0], style(0), nullptr, 10, 20, 0},
      {"ellipsized, off the pixel grid", texts[1], style(120), nullptr, 12.25, 40.5, 0},
      {"in grey", texts[1], style(120), nullptr, 30.5, 60.75, 0.45},
      {"two lines, left to Pango", texts[1], style(120, 2), nullptr, 30.5, 60.75, 0.45},
      {"coloured by its attributes", texts[4], style(0), greyed.get(), 3, 90, 0},
      {"right to left, left to Pango", texts[3], style(100, 1, exports::Weight::bold, PANGO_ALIGN_RIGHT), nullptr, 7,
       8, 0},
  };
  for (const auto& c : cases) {
    const Drawn d = drawboth(c.text, c.st, c.attrs, c.x, c.y, c.grey);
    EXPECT_TRUE(d.kept == d.pango) << c.what;
    // A new image is all zero bytes, so two blank ones would pass the check above. This one asks
    // that Pango's has some byte other than 0.
    EXPECT_NE(std::count(d.pango.begin(), d.pango.end(), 0), static_cast<long>(d.pango.size())) << c.what << ": drawn";
  }
}

// The store draws its own strike-through lines, not Pango's: a struck text
// is drawn the same wherever it is put, line and all, moved by whole pixels.
TEST(TextStore, AStruckTextMovesWholeWithItsLine) {
  const Attrs line = struck();
  const Drawn here = drawboth(texts[0], style(0), line.get(), 10, 20, 0);
  const Drawn there = drawboth(texts[0], style(0), line.get(), 50, 70, 0);
  // From (10, 20) to (50, 70) is 40 pixels right and 50 down: 160 bytes along a row of 960, and 50
  // rows.
  constexpr int stride = 240 * 4, dx = 40 * 4, dy = 50;
  std::vector<unsigned char> moved(here.kept.size(), 0);
  // Row 0 lands on row 50 and row 69 on row 119, the last. Of each row 800 bytes are copied, as
  // the rightmost 40 pixels would fall off the image. What is not written stays zero, as on a
  // blank image.
  for (int row = 0; row + dy < 120; ++row)
    std::memcpy(moved.data() + (row + dy) * stride + dx, here.kept.data() + row * stride, stride - dx);
  EXPECT_TRUE(moved == there.kept);
}

}  // namespace

// A PDF of one page drawn by `draw`, dated the same whenever it is made.
template <typename Draw>
std::string pdfof(Draw draw) {
  std::string bytes;
  {
    // The document writes into bytes, so it has a block of its own and is gone before they are
    // returned.
    exports::PdfSurface doc(exports::stringsink(bytes), 300, 200, "");
    // Cairo otherwise writes the time of making, and two PDFs made in different seconds would not
    // compare equal.
    cairo_pdf_surface_set_metadata(cairo_get_target(doc.cr()), CAIRO_PDF_METADATA_CREATE_DATE, "2027-01-01T00:00:00Z");
    const PageText page(doc.cr());
    draw(page);
    EXPECT_TRUE(doc.finish());
  }
  return bytes;
}

// Shown alone, a text makes the PDF Pango makes of it, byte for byte,
// whether kept as runs or left to Pango.
TEST(TextStore, AShownTextIsThePdfPangoMakes) {
  const Attrs greyed = grey(), line = struck();
  const DrawCase cases[] = {
      {"plain", texts[0], style(0), nullptr, 10, 20, 0},
      {"right in its box, off the point grid", "page 12 of 2339", style(120, 1, exports::Weight::normal,
                                                                        PANGO_ALIGN_RIGHT), nullptr, 12.3, 40.7, 0},
      {"ellipsized and bold, in grey", texts[1], style(120, 1, exports::Weight::bold), nullptr, 30.5, 60.75, 0.45},
      {"two lines, left to Pango", texts[1], style(120, 2), nullptr, 30.5, 60.75, 0},
      {"coloured, left to Pango", texts[4], style(0), greyed.get(), 3, 90, 0},
      {"struck, left to Pango", texts[0], style(0), line.get(), 3, 90, 0},
  };
  for (const auto& c : cases) {
    const std::string shown = pdfof([&](const PageText& page) {
      TextStore store(page, 2);
      const TextStore::Id id = store.id(c.text, store.style(c.st, c.attrs));
      store.layout();
      store.ready(id);
      store.show(id, c.x, c.y, c.grey);
    });
    const std::string pango = pdfof([&](const PageText& page) {
      page.draw(page.layout(c.text, c.st, c.attrs).get(), c.x, c.y, c.grey);
    });
    EXPECT_TRUE(shown == pango) << c.what;
  }
}

// A batch kept from page to page draws each page's runs in the order that
// page gathered them, as a new batch a page would.
TEST(GlyphBatch, AKeptBatchDrawsEachPageAsANewOne) {
  // Both calls run the same code and make both kinds of batch; kept decides just which one the
  // runs go into. A difference in the PDFs therefore comes from the batch having been used before.
  const auto pages = [](bool kept) {
    std::string bytes;
    exports::PdfSurface doc(exports::stringsink(bytes), 300, 200, "");
    cairo_pdf_surface_set_metadata(cairo_get_target(doc.cr()), CAIRO_PDF_METADATA_CREATE_DATE, "2027-01-01T00:00:00Z");
    const PageText page(doc.cr());
    TextStore store(page, 1);
    const Attrs line = struck();
    const TextStore::Id plain = store.id(texts[0], store.style(style(0))),
                        bold = store.id(texts[2], store.style(style(0, 1, exports::Weight::bold))),
                        done = store.id(texts[1], store.style(style(150), line.get()));
    store.layout();
    store.ready(done);
    exports::GlyphBatch shared(doc.cr());
    // The pages change the order and then the number of texts: the last has one alone, so runs
    // left over from the page before would show.
    const std::vector<std::vector<TextStore::Id>> order = {{plain, bold, done}, {bold, done, plain}, {done}};
    for (const auto& texts : order) {
      exports::GlyphBatch own(doc.cr());
      exports::GlyphBatch& batch = kept ? shared : own;
      double y = 10;
      // y grows inside the call, so the texts of a full page sit at 30, 50 and 70.
      for (const TextStore::Id id : texts) store.draw(batch, id, 10, y += 20, id == plain ? 0.5 : 0);
      // The flush goes before the page is shown, or the runs would miss their page.
      batch.flush();
      cairo_show_page(doc.cr());
    }
    EXPECT_TRUE(doc.finish());
    return bytes;
  };
  const std::string kept = pages(true), fresh = pages(false);
  EXPECT_GT(fresh.size(), 0u);
  EXPECT_TRUE(kept == fresh);
}
