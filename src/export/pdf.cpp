#include "export/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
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

void drawline(cairo_t* cr, const std::string& line, double x, double y) {
  const std::string utf8 = cp437text(line);
  cairo_glyph_t* glyphs = nullptr;
  int nglyphs = 0;
  cairo_text_cluster_t* clusters = nullptr;
  int nclusters = 0;
  cairo_text_cluster_flags_t flags{};
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  if (cairo_scaled_font_text_to_glyphs(font, x, y, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
                                       &nglyphs, &clusters, &nclusters, &flags) == CAIRO_STATUS_SUCCESS) {
    // The text goes with its glyphs, so that it can be searched and copied.
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs, nglyphs, clusters,
                           nclusters, flags);
  }
  cairo_glyph_free(glyphs);
  cairo_text_cluster_free(clusters);
}

}  // namespace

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
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    for (const PrintedPage& page : pages) {
      for (std::size_t i = 0; i < page.size(); ++i) {
        if (!page[i].empty()) drawline(cr.get(), page[i], g.left, g.top + static_cast<double>(i) * g.linepitch + baseline);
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
