#include "export/glyphbatch.h"

#include <vector>

namespace exports {
namespace {

double points(int pango) { return static_cast<double>(pango) / PANGO_SCALE; }

// Whether every run can be gathered: left to right, each glyph one the font has.
bool gatherable(PangoLayout* layout) {
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  bool ok = true;
  do {
    const PangoGlyphItem* item = pango_layout_iter_get_run_readonly(iter);
    if (item == nullptr) continue;
    if (item->item->analysis.level & 1) ok = false;
    for (int g = 0; ok && g < item->glyphs->num_glyphs; ++g)
      if (item->glyphs->glyphs[g].glyph & PANGO_GLYPH_UNKNOWN_FLAG) ok = false;
  } while (ok && pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  return ok;
}

// The run's colour and whether it is struck through, from its attributes.
BatchColour runcolour(const PangoItem* item, BatchColour colour, bool& struck) {
  struck = false;
  for (GSList* a = item->analysis.extra_attrs; a != nullptr; a = a->next) {
    const auto* attr = static_cast<const PangoAttribute*>(a->data);
    if (attr->klass->type == PANGO_ATTR_STRIKETHROUGH) struck = reinterpret_cast<const PangoAttrInt*>(attr)->value != 0;
    if (attr->klass->type == PANGO_ATTR_FOREGROUND) {
      const PangoColor& c = reinterpret_cast<const PangoAttrColor*>(attr)->color;
      colour = {c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0};
    }
  }
  return colour;
}

}  // namespace

GlyphBatch::~GlyphBatch() {
  for (Run& r : runs_) cairo_scaled_font_destroy(r.font);
}

GlyphBatch::Run& GlyphBatch::run(PangoFont* font, BatchColour colour) {
  cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
  for (Run& r : runs_)
    if (r.font == scaled && r.colour == colour) return r;
  runs_.push_back(Run{cairo_scaled_font_reference(scaled), colour, {}, {}, {}});
  return runs_.back();
}

void GlyphBatch::add(PangoLayout* layout, double x, double y, double grey) {
  if (!gatherable(layout)) {
    cairo_set_source_rgb(cr_, grey, grey, grey);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
    return;
  }
  const char* text = pango_layout_get_text(layout);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    if (PangoGlyphItem* item = pango_layout_iter_get_run_readonly(iter))
      gather(iter, item, text, x, y, {grey, grey, grey});
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
}

void GlyphBatch::gather(PangoLayoutIter* iter, PangoGlyphItem* item, const char* text, double x, double y,
                        BatchColour colour) {
  PangoRectangle ink, logical;
  pango_layout_iter_get_run_extents(iter, &ink, &logical);
  const double left = x + points(logical.x), baseline = y + points(pango_layout_iter_get_baseline(iter));
  bool struck = false;
  colour = runcolour(item->item, colour, struck);
  Run& r = run(item->item->analysis.font, colour);
  const PangoGlyphInfo* glyphs = item->glyphs->glyphs;
  int at = 0;  // pango units from the run's left
  PangoGlyphItemIter cluster;
  for (bool more = pango_glyph_item_iter_init_start(&cluster, item, text); more;
       more = pango_glyph_item_iter_next_cluster(&cluster)) {
    int count = 0;
    for (int g = cluster.start_glyph; g < cluster.end_glyph; ++g) {
      const PangoGlyphInfo& gi = glyphs[g];
      if (gi.glyph != PANGO_GLYPH_EMPTY) {
        r.glyphs.push_back({gi.glyph, left + points(at + gi.geometry.x_offset), baseline + points(gi.geometry.y_offset)});
        ++count;
      }
      at += gi.geometry.width;
    }
    r.clusters.push_back({cluster.end_index - cluster.start_index, count});
  }
  r.utf8.append(text + item->item->offset, static_cast<std::size_t>(item->item->length));
  if (!struck) return;
  PangoFontMetrics* m = pango_font_get_metrics(item->item->analysis.font, nullptr);
  lines_.push_back({colour, x + points(ink.x), baseline - points(pango_font_metrics_get_strikethrough_position(m)),
                    points(ink.width), points(pango_font_metrics_get_strikethrough_thickness(m))});
  pango_font_metrics_unref(m);
}

void GlyphBatch::flush() {
  for (Run& r : runs_) {
    cairo_set_source_rgb(cr_, r.colour.red, r.colour.green, r.colour.blue);
    cairo_set_scaled_font(cr_, r.font);
    cairo_show_text_glyphs(cr_, r.utf8.data(), static_cast<int>(r.utf8.size()), r.glyphs.data(),
                           static_cast<int>(r.glyphs.size()), r.clusters.data(), static_cast<int>(r.clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
    cairo_scaled_font_destroy(r.font);
  }
  runs_.clear();
  // One fill for each colour's lines.
  while (!lines_.empty()) {
    const BatchColour c = lines_.front().colour;
    cairo_set_source_rgb(cr_, c.red, c.green, c.blue);
    for (const Line& l : lines_)
      if (l.colour == c) cairo_rectangle(cr_, l.x, l.y, l.width, l.height);
    cairo_fill(cr_);
    std::erase_if(lines_, [&](const Line& l) { return l.colour == c; });
  }
}

}  // namespace exports
