// Many short laid-out texts on one page gathered and drawn together: the
// glyphs of one font in one colour go out as one run of the PDF's text,
// where drawing each layout on its own makes a run of each. Their text
// stays, cluster by cluster, so that it can be found and copied.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace exports {

struct BatchColour {
  double red, green, blue;
  bool operator==(const BatchColour&) const = default;
};

class GlyphBatch {
 public:
  explicit GlyphBatch(cairo_t* cr) : cr_(cr) {}
  GlyphBatch(const GlyphBatch&) = delete;
  GlyphBatch& operator=(const GlyphBatch&) = delete;
  ~GlyphBatch();
  // Gathers the layout as pango_cairo_show_layout would draw it with its
  // top left at (x, y) in the grey level `grey`. A layout this cannot
  // gather whole (right to left, glyphs the font lacks) is drawn at once.
  void add(PangoLayout* layout, double x, double y, double grey = 0);
  // Draws what was gathered, then holds nothing.
  void flush();

 private:
  struct Run {
    cairo_scaled_font_t* font;  // referenced
    BatchColour colour;
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
  };
  struct Line {
    BatchColour colour;
    double x, y, width, height;
  };
  Run& run(PangoFont* font, BatchColour colour);
  void gather(PangoLayoutIter* iter, PangoGlyphItem* item, const char* text, double x, double y, BatchColour colour);

  cairo_t* cr_;
  std::vector<Run> runs_;
  std::vector<Line> lines_;  // strike-through
};

}  // namespace exports
