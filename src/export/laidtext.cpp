/*
 * Copies a one-line Pango layout into plain structs. laidtext takes the height, lets keepable
 * decide whether runs can stand for the layout, and only then walks it a second time, laidrun
 * converting one run at a time from Pango units to points. The numbers stored in the runs come
 * from the FontNames object passed in and mean nothing without it, so texts that share a font list
 * must be made with the same object.
 */
#include "export/laidtext.h"

namespace exports {
namespace {

double points(int pango) { return static_cast<double>(pango) / PANGO_SCALE; }

// Whether every run can be kept: one line (the lines after the first Pango
// places otherwise), left to right, each glyph one the font has.
bool keepable(PangoLayout* layout) {
  if (pango_layout_get_line_count(layout) != 1) return false;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  bool ok = true;
  do {
    const PangoGlyphItem* item = pango_layout_iter_get_run_readonly(iter);
    // Pango gives a null run at a line's end. In a do-while, continue jumps to the condition, so
    // the iterator still moves on.
    if (item == nullptr) continue;
    // An odd bidi level marks a right-to-left run.
    if (item->item->analysis.level & 1) ok = false;
    for (int g = 0; ok && g < item->glyphs->num_glyphs; ++g)
      if (item->glyphs->glyphs[g].glyph & PANGO_GLYPH_UNKNOWN_FLAG) ok = false;
  } while (ok && pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  return ok;
}

// The run's own colour and whether it is struck through, from its attributes.
void runattrs(const PangoItem* item, LaidRun& run) {
  run.coloured = false;
  run.struck = false;
  // When two attributes of one kind are listed, the later one wins.
  for (GSList* a = item->analysis.extra_attrs; a != nullptr; a = a->next) {
    const auto* attr = static_cast<const PangoAttribute*>(a->data);
    if (attr->klass->type == PANGO_ATTR_STRIKETHROUGH) run.struck = reinterpret_cast<const PangoAttrInt*>(attr)->value != 0;
    if (attr->klass->type == PANGO_ATTR_FOREGROUND) {
      const PangoColor& c = reinterpret_cast<const PangoAttrColor*>(attr)->color;
      run.coloured = true;
      // Pango's channels are 16 bits wide, cairo's run from 0 to 1: 65535 becomes 1.0.
      run.colour = {c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0};
    }
  }
}

LaidRun laidrun(PangoLayoutIter* iter, PangoGlyphItem* item, const char* text, FontNames& fonts) {
  PangoRectangle ink, logical;
  pango_layout_iter_get_run_extents(iter, &ink, &logical);
  LaidRun r{};
  r.font = fonts.index(item->item->analysis.font);
  r.left = points(logical.x);
  r.baseline = points(pango_layout_iter_get_baseline(iter));
  runattrs(item->item, r);
  const PangoGlyphInfo* glyphs = item->glyphs->glyphs;
  int at = 0;  // pango units from the run's left
  PangoGlyphItemIter cluster;
  for (bool more = pango_glyph_item_iter_init_start(&cluster, item, text); more;
       more = pango_glyph_item_iter_next_cluster(&cluster)) {
    int count = 0;
    for (int g = cluster.start_glyph; g < cluster.end_glyph; ++g) {
      const PangoGlyphInfo& gi = glyphs[g];
      // An empty glyph is neither stored nor counted, but its width still moves `at`, so the
      // glyphs after it keep their places.
      if (gi.glyph != PANGO_GLYPH_EMPTY) {
        r.glyphs.push_back({gi.glyph, points(at + gi.geometry.x_offset), points(gi.geometry.y_offset)});
        ++count;
      }
      at += gi.geometry.width;
    }
    // Cairo needs the clusters' byte counts to add up to the text's length and their glyph counts
    // to the number of glyphs, so a cluster with no glyph left is still recorded, with count 0.
    r.clusters.push_back({cluster.end_index - cluster.start_index, count});
  }
  r.utf8.assign(text + item->item->offset, static_cast<std::size_t>(item->item->length));
  if (r.struck) {
    PangoFontMetrics* m = pango_font_get_metrics(item->item->analysis.font, nullptr);
    r.inkleft = points(ink.x);
    r.inkwidth = points(ink.width);
    r.strikeabove = points(pango_font_metrics_get_strikethrough_position(m));
    r.strikethickness = points(pango_font_metrics_get_strikethrough_thickness(m));
    pango_font_metrics_unref(m);
  }
  return r;
}

}  // namespace

FontNames::~FontNames() {
  for (PangoFont* f : fonts_) g_object_unref(f);
}

int FontNames::index(PangoFont* font) {
  // Fonts are compared by address. The reference taken below keeps a listed font alive, so its
  // address cannot come back as another font.
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == font) return static_cast<int>(i);
  PangoFontDescription* d = pango_font_describe(font);
  char* name = pango_font_description_to_string(d);
  names_.emplace_back(name);
  g_free(name);
  pango_font_description_free(d);
  // fonts_ and names_ grow together: a number indexes both.
  fonts_.push_back(PANGO_FONT(g_object_ref(font)));
  return static_cast<int>(fonts_.size() - 1);
}

LaidText laidtext(PangoLayout* layout, FontNames& fonts) {
  LaidText t;
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  t.height = points(h);
  t.whole = keepable(layout);
  // The height is already set here, so a caller has it even when runs stays empty.
  if (!t.whole) return t;
  const char* text = pango_layout_get_text(layout);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    if (PangoGlyphItem* item = pango_layout_iter_get_run_readonly(iter)) t.runs.push_back(laidrun(iter, item, text, fonts));
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  return t;
}

}  // namespace exports
