#include "export/pdf.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "export/pdfsurface.h"
#include "export/stream.h"
#include "export/text.h"

namespace exports {
namespace {

constexpr double papermargin = 36.0;  // half an inch round the text
constexpr double probe = 1000.0;  // font size at which the box glyphs are measured
// Box glyphs reach a hair into the next cell, so that no seam shows between
// two of them.
constexpr double overlap = 1.02;
// The sheet of a report that is one endless page: the channel's own page
// length.
constexpr int endlesssheet = 60;


// Scales the font so that a character's advance is one column and a
// vertical box line is one printer line high; returns the baseline's
// distance below a cell's top.
double fitfont(cairo_t* cr, const PdfGeometry& g) {
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
      cairo_font_options_create(), cairo_font_options_destroy);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options.get());
  cairo_set_font_size(cr, probe);
  cairo_text_extents_t bar;
  cairo_text_extents(cr, "\u2502", &bar);
  if (bar.height <= 0 || bar.x_advance <= 0) return 0.0;
  const double sx = g.colpitch * probe / bar.x_advance;
  const double sy = g.linepitch * overlap * probe / bar.height;
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, sx, sy);
  cairo_set_font_matrix(cr, &m);
  return -bar.y_bearing * sy / probe - g.linepitch * (overlap - 1.0) / 2.0;
}

// The font's glyph for each character of code page 437, the pictures of
// codes 1..31 and 127 included: a contact's text is shown as it is.
using GlyphTable = std::array<unsigned long, 256>;

GlyphTable glyphtable(cairo_t* cr) {
  GlyphTable table{};
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  for (int c = 1; c < 256; ++c) {
    const std::string utf8 = cp437text(std::string(1, static_cast<char>(c)));
    cairo_glyph_t* glyphs = nullptr;
    int n = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &n,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS && n == 1)
      table[static_cast<std::size_t>(c)] = glyphs[0].index;
    cairo_glyph_free(glyphs);
  }
  return table;
}

class CairoPages final : public PdfPages {
 public:
  CairoPages(const PdfLayout& layout, ByteSink out)
      : layout_(layout), geometry_(pdfgeometry(layout)), out_(std::move(out)) {}

  int sheets() const override { return sheets_; }

  bool finish() override {
    if (!surface_) {
      errno = EINVAL;  // nothing printed
      return false;
    }
    if (drawn_) showsheet();
    const bool made = surface_->finish();
    surface_.reset();
    return made;
  }

 protected:
  void line(std::string_view cp437) override {
    if (!surface_) begin();
    if (row_ >= std::max(layout_.pagelen, 1)) showsheet();
    draw(cp437);
    ++row_;
    drawn_ = true;
  }
  void page() override {
    if (drawn_) showsheet();
  }

 private:
  void begin() {
    surface_ = std::make_unique<PdfSurface>(out_, layout_.paper.width, layout_.paper.height, layout_.title);
    baseline_ = fitfont(surface_->cr(), geometry_);
    table_ = glyphtable(surface_->cr());
    cairo_set_source_rgb(surface_->cr(), 0, 0, 0);
  }

  void showsheet() {
    cairo_show_page(surface_->cr());
    ++sheets_;
    row_ = 0;
    drawn_ = false;
  }

  // A line's glyphs, each in its cell, blanks left out; the font maps each
  // glyph back to its character for searching and copying. A line wider
  // than the sheet's columns is drawn narrower, cells and glyphs alike.
  void draw(std::string_view line) {
    const PdfGeometry& g = geometry_;
    const double y = g.top + static_cast<double>(row_) * g.linepitch + baseline_;
    glyphs_.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      if (c != ' ') glyphs_.push_back(cairo_glyph_t{table_[c], g.left + static_cast<double>(i) * g.colpitch, y});
    }
    if (glyphs_.empty()) return;
    const auto columns = static_cast<double>(std::max(layout_.columns, 1));
    const bool squeezed = static_cast<double>(line.size()) > columns;
    cairo_save(surface_->cr());
    if (squeezed) {
      cairo_translate(surface_->cr(), g.left, 0);
      cairo_scale(surface_->cr(), columns / static_cast<double>(line.size()), 1.0);
      cairo_translate(surface_->cr(), -g.left, 0);
    }
    cairo_show_glyphs(surface_->cr(), glyphs_.data(), static_cast<int>(glyphs_.size()));
    cairo_restore(surface_->cr());
  }

  PdfLayout layout_;
  PdfGeometry geometry_;
  ByteSink out_;
  std::unique_ptr<PdfSurface> surface_;  // made with the first line
  double baseline_ = 0.0;
  GlyphTable table_{};
  std::vector<cairo_glyph_t> glyphs_;
  int row_ = 0;         // the next line's row on the sheet
  bool drawn_ = false;  // the sheet holds a line
  int sheets_ = 0;
};

}  // namespace

PdfLayout reportpdflayout(int margin, int pagelen, const Paper& paper, const std::string& title) {
  PdfLayout layout;
  layout.columns = 80 + std::clamp(margin, 0, 256 - 80);
  layout.pagelen = pagelen < 3 ? endlesssheet : pagelen;
  layout.paper = paper;
  layout.title = title;
  return layout;
}

PdfGeometry pdfgeometry(const PdfLayout& layout) {
  const int lines = std::max(layout.pagelen, 1);
  const int columns = std::max(layout.columns, 1);
  return PdfGeometry{papermargin, papermargin, (layout.paper.width - 2 * papermargin) / columns,
                     (layout.paper.height - 2 * papermargin) / lines};
}

std::unique_ptr<PdfPages> pdfpages(const PdfLayout& layout, ByteSink out) {
  return std::make_unique<CairoPages>(layout, std::move(out));
}

Pdf streampdf(std::string_view stream, const PdfLayout& layout) {
  Pdf pdf;
  const std::unique_ptr<PdfPages> pages = pdfpages(layout, stringsink(pdf.bytes));
  streamtosink(stream, layout.pagelen, *pages);
  if (!pages->finish()) pdf.bytes.clear();
  pdf.pages = pdf.bytes.empty() ? 0 : pages->sheets();
  return pdf;
}

}  // namespace exports
