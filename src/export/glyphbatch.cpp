/*
 * Sorts the glyphs of many texts into one run per font and colour, so that few cairo calls draw
 * them. add() places each laid-out run on the page through run(), which finds or makes the
 * matching entry, and sets strike-through lines aside; flush() draws the runs, then the lines over
 * them. Entries stay in runs_ after a flush, and order_ tells which are in use.
 */
#include "export/glyphbatch.h"

#include "base/check.h"

namespace exports {

GlyphBatch::~GlyphBatch() {
  for (Run& r : runs_) cairo_scaled_font_destroy(r.font);
}

GlyphBatch::Run& GlyphBatch::run(cairo_scaled_font_t* font, BatchColour colour) {
  std::size_t k = 0;
  while (k < runs_.size() && (runs_[k].font != font || runs_[k].colour != colour)) ++k;
  // The reference keeps the font alive until the destructor, so its address cannot pass to another
  // font while it serves as a key here.
  if (k == runs_.size()) runs_.push_back(Run{cairo_scaled_font_reference(font), colour, false, {}, {}, {}});
  if (!runs_[k].gathered) order_.push_back(k);
  runs_[k].gathered = true;
  return runs_[k];
}

void GlyphBatch::add(const LaidText& text, std::span<cairo_scaled_font_t* const> fonts, double x, double y,
                     double grey) {
  CALGEN_CHECK(text.whole);
  for (const LaidRun& lr : text.runs) {
    CALGEN_CHECK(lr.font >= 0 && static_cast<std::size_t>(lr.font) < fonts.size());
    const BatchColour colour = lr.coloured ? lr.colour : BatchColour{grey, grey, grey};
    // Valid only until the next run() call, which may grow runs_ and move its elements.
    Run& r = run(fonts[static_cast<std::size_t>(lr.font)], colour);
    const double left = x + lr.left, baseline = y + lr.baseline;
    const std::size_t at = r.glyphs.size();
    r.glyphs.resize(at + lr.glyphs.size());
    cairo_glyph_t* out = r.glyphs.data() + at;
    for (const cairo_glyph_t& g : lr.glyphs) *out++ = {g.index, left + g.x, baseline + g.y};
    // Clusters count bytes and glyphs rather than giving positions, so they are appended
    // unchanged, in step with the text and glyphs.
    r.clusters.insert(r.clusters.end(), lr.clusters.begin(), lr.clusters.end());
    r.utf8 += lr.utf8;
    if (lr.struck) lines_.push_back({colour, x + lr.inkleft, baseline - lr.strikeabove, lr.inkwidth, lr.strikethickness});
  }
}

void GlyphBatch::flush() {
  for (const std::size_t k : order_) {
    Run& r = runs_[k];
    cairo_set_source_rgb(cr_, r.colour.red, r.colour.green, r.colour.blue);
    cairo_set_scaled_font(cr_, r.font);
    cairo_show_text_glyphs(cr_, r.utf8.data(), static_cast<int>(r.utf8.size()), r.glyphs.data(),
                           static_cast<int>(r.glyphs.size()), r.clusters.data(), static_cast<int>(r.clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
    r.gathered = false;
    r.utf8.clear();
    r.glyphs.clear();
    r.clusters.clear();
  }
  order_.clear();
  // One fill for each colour's lines.
  while (!lines_.empty()) {
    // Each pass removes at least the front line, so the loop ends.
    const BatchColour c = lines_.front().colour;
    cairo_set_source_rgb(cr_, c.red, c.green, c.blue);
    for (const Line& l : lines_)
      if (l.colour == c) cairo_rectangle(cr_, l.x, l.y, l.width, l.height);
    cairo_fill(cr_);
    std::erase_if(lines_, [&](const Line& l) { return l.colour == c; });
  }
}

}  // namespace exports
