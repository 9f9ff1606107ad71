/*
 * Lays out text with Pango and draws it on a cairo page. The constructor settles the context's
 * resolution and font options before any layout is made from it, and layout() then builds each one
 * from a shared font description and the style. put() makes a layout for one use and drops it,
 * while putkept() goes through kept(), which stores layouts by style, variant and text.
 */
#include "export/pangotext.h"

#include <cstring>

namespace exports {
namespace {

// The kept layouts are dropped all at once past this many, so that a
// document of texts that never come back holds no more than these.
constexpr std::size_t keptmost = 8192;

// The style and variant as bytes, then the text: a key of the kept layouts.
std::string keptkey(const std::string& utf8, const TextStyle& style, int variant) {
  // As an int array the fields have no padding between them, so equal styles give equal bytes.
  // `attrs` is not part of the key; only `variant` stands for it.
  const int fields[] = {static_cast<int>(style.weight), style.italic, style.lines, static_cast<int>(style.align), variant};
  std::string key(sizeof style.size + sizeof style.width + sizeof fields, '\0');
  std::memcpy(key.data(), &style.size, sizeof style.size);
  std::memcpy(key.data() + sizeof style.size, &style.width, sizeof style.width);
  std::memcpy(key.data() + sizeof style.size + sizeof style.width, fields, sizeof fields);
  // The part before the text has a fixed length, so no text can be mistaken for a piece of the
  // style.
  return key + utf8;
}

}  // namespace

PageText::PageText(cairo_t* cr, PangoFontMap* fonts)
    : cr_(cr), context_(fonts ? pango_font_map_create_context(fonts) : pango_cairo_create_context(cr)) {
  // A context made from a font map knows nothing of the page yet; this gives it the transformation
  // and surface options of `cr`.
  if (fonts != nullptr) pango_cairo_update_context(cr, context_.get());
  // At 72 dots an inch one point is one page unit: size 7 gives a font 7 units high.
  pango_cairo_context_set_resolution(context_.get(), 72.0);
  std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(cairo_font_options_create(),
                                                                                       cairo_font_options_destroy);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context_.get(), options.get());
  // Positions rounded to whole points would space the glyphs unevenly and
  // make the PDF move every glyph on its own.
  pango_context_set_round_glyph_positions(context_.get(), FALSE);
  // The indexes are the ones layout() looks up: bold first, then italic.
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < 2; ++i) {
      PangoFontDescription* f = pango_font_description_from_string("DejaVu Sans");
      pango_font_description_set_weight(f, w ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
      pango_font_description_set_style(f, i ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
      fonts_[w][i].reset(f);
    }
}

std::unique_ptr<PangoLayout, PangoFree> PageText::layout(const std::string& utf8, const TextStyle& style,
                                                         PangoAttrList* attrs) const {
  std::unique_ptr<PangoLayout, PangoFree> l(pango_layout_new(context_.get()));
  PangoFontDescription* font = fonts_[style.weight == Weight::bold ? 1 : 0][style.italic ? 1 : 0].get();
  // The description is shared and resized on each call. The layout copies it on the next line, so
  // layouts made earlier keep their size. A size of 7.5 becomes 7680 Pango units.
  pango_font_description_set_size(font, static_cast<gint>(style.size * PANGO_SCALE));
  pango_layout_set_font_description(l.get(), font);
  // Without a width `lines` has no effect, and the text breaks only where it has its own line
  // ends.
  if (style.width > 0) {
    pango_layout_set_width(l.get(), static_cast<int>(style.width * PANGO_SCALE));
    pango_layout_set_wrap(l.get(), PANGO_WRAP_WORD_CHAR);
    if (style.lines > 0) {
      // Pango reads a negative height as lines per paragraph, so 2 lines are passed as -2; it
      // counts only with ellipsizing on.
      pango_layout_set_height(l.get(), -style.lines);
      pango_layout_set_ellipsize(l.get(), PANGO_ELLIPSIZE_END);
    }
  }
  pango_layout_set_alignment(l.get(), style.align);
  pango_layout_set_text(l.get(), utf8.data(), static_cast<int>(utf8.size()));
  if (attrs != nullptr) pango_layout_set_attributes(l.get(), attrs);
  return l;
}

double PageText::height(PangoLayout* layout) {
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  return static_cast<double>(h) / PANGO_SCALE;
}

void PageText::draw(PangoLayout* layout, double x, double y, double grey) const {
  cairo_set_source_rgb(cr_, grey, grey, grey);
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout);
}

double PageText::put(const std::string& utf8, const TextStyle& style, double x, double y, double grey) const {
  const auto l = layout(utf8, style);
  draw(l.get(), x, y, grey);
  return height(l.get());
}

PangoLayout* PageText::kept(const std::string& utf8, const TextStyle& style, int variant, PangoAttrList* attrs) const {
  std::string key = keptkey(utf8, style, variant);
  const auto found = kept_.find(key);
  if (found != kept_.end()) return found->second.get();
  // Only a text not found gets here, so a full store goes on serving the layouts it has. Emptying
  // comes before the insertion: with 8192 kept, the next new text leaves just itself.
  if (kept_.size() >= keptmost) kept_.clear();
  return kept_.emplace(std::move(key), layout(utf8, style, attrs)).first->second.get();
}

double PageText::putkept(const std::string& utf8, const TextStyle& style, double x, double y, double grey) const {
  PangoLayout* l = kept(utf8, style);
  draw(l, x, y, grey);
  return height(l);
}

}  // namespace exports
