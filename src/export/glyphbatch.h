// Many short laid-out texts on one page gathered and drawn together: the
// glyphs of one font in one colour go out as one run of the PDF's text,
// where drawing each layout on its own makes a run of each. Their text
// stays, cluster by cluster, so that it can be found and copied. A batch
// kept for a document's pages keeps its buffers from one page to the next.
#pragma once

#include <cairo.h>

#include <span>
#include <string>
#include <vector>

#include "export/laidtext.h"

namespace exports {

class GlyphBatch {
 public:
  explicit GlyphBatch(cairo_t* cr) : cr_(cr) {}
  GlyphBatch(const GlyphBatch&) = delete;
  GlyphBatch& operator=(const GlyphBatch&) = delete;
  ~GlyphBatch();
  // Gathers a whole laid-out text as pango_cairo_show_layout would draw
  // it with its top left at (x, y) in the grey level `grey`; its runs'
  // fonts are `fonts` by their index.
  void add(const LaidText& text, std::span<cairo_scaled_font_t* const> fonts, double x, double y, double grey = 0);
  // Draws what was gathered, runs in the order they were first gathered
  // since the last flush, then holds nothing.
  void flush();

 private:
  struct Run {
    cairo_scaled_font_t* font;  // referenced
    BatchColour colour;
    bool gathered;  // since the last flush
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
  };
  struct Line {
    BatchColour colour;
    double x, y, width, height;
  };
  Run& run(cairo_scaled_font_t* font, BatchColour colour);

  cairo_t* cr_;
  std::vector<Run> runs_;          // every one met, emptied when drawn
  std::vector<std::size_t> order_;  // of runs_, those gathered since the last flush
  std::vector<Line> lines_;  // strike-through
};

}  // namespace exports
