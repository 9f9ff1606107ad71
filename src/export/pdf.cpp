#include "export/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <memory>

#include "export/stream.h"
#include "export/text.h"

namespace exports {
namespace {

constexpr double margin = 36.0;  // half an inch round the text
constexpr double probe = 1000.0;  // font size at which the box glyphs are measured
// Box glyphs reach a hair into the next cell, so that no seam shows between
// two of them.
constexpr double overlap = 1.02;

struct SurfaceFree { void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); } };
struct ContextFree { void operator()(cairo_t* c) const { cairo_destroy(c); } };

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

int widest(const std::vector<PrintedPage>& pages, int columns) {
  std::size_t most = static_cast<std::size_t>(std::max(columns, 1));
  for (const PrintedPage& page : pages)
    for (const std::string& line : page) most = std::max(most, line.size());
  return static_cast<int>(most);
}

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

// The font's glyph for each character of code page 437.
using GlyphTable = std::array<unsigned long, 256>;

GlyphTable glyphtable(cairo_t* cr) {
  GlyphTable table{};
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  for (int c = 0x20; c < 256; ++c) {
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

// A line's glyphs, each in its cell, blanks left out; the font maps each
// glyph back to its character for searching and copying.
void drawline(cairo_t* cr, const GlyphTable& table, const std::string& line, double x, double y, double pitch,
              std::vector<cairo_glyph_t>& glyphs) {
  glyphs.clear();
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c != ' ') glyphs.push_back(cairo_glyph_t{table[c], x + static_cast<double>(i) * pitch, y});
  }
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
}

}  // namespace

PdfLayout reportpdflayout(int margin, int pagelen, const Paper& paper, const std::string& title) {
  PdfLayout layout;
  layout.columns = 80 + std::clamp(margin, 0, 256 - 80);
  layout.pagelen = std::max(pagelen, 0);
  layout.paper = paper;
  layout.title = title;
  return layout;
}

PdfGeometry pdfgeometry(const PdfLayout& layout) {
  const int lines = std::max(layout.pagelen, 1);
  const int columns = std::max(layout.columns, 1);
  return PdfGeometry{margin, margin, (layout.paper.width - 2 * margin) / columns,
                     (layout.paper.height - 2 * margin) / lines};
}

Pdf streampdf(std::string_view stream, const PdfLayout& layout) {
  const std::vector<PrintedPage> pages = streampages(stream, layout.pagelen);
  Pdf pdf;
  if (pages.empty()) return pdf;
  PdfLayout fitted = layout;
  fitted.columns = widest(pages, layout.columns);
  const PdfGeometry g = pdfgeometry(fitted);
  {
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(cairo_pdf_surface_create_for_stream(
        append, &pdf.bytes, layout.paper.width, layout.paper.height));
    if (!layout.title.empty())
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, layout.title.c_str());
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    const double baseline = fitfont(cr.get(), g);
    const GlyphTable table = glyphtable(cr.get());
    std::vector<cairo_glyph_t> glyphs;
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (const PrintedPage& page : pages) {
      for (std::size_t i = 0; i < page.size(); ++i) {
        const double y = g.top + static_cast<double>(i) * g.linepitch + baseline;
        drawline(cr.get(), table, page[i], g.left, y, g.colpitch, glyphs);
      }
      cairo_show_page(cr.get());
    }
    cr.reset();
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) pdf.bytes.clear();
  }
  pdf.pages = pdf.bytes.empty() ? 0 : static_cast<int>(pages.size());
  return pdf;
}

}  // namespace exports
