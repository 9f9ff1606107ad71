// Text on a cairo page laid out by Pango: a font, a box width, line
// breaking, an ellipsis where the text is cut, and its measured height.
// Sizes are in points, the page's own unit.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace exports {

struct PangoFree {
  void operator()(PangoFontDescription* f) const { pango_font_description_free(f); }
  void operator()(PangoLayout* l) const { g_object_unref(l); }
  void operator()(PangoContext* c) const { g_object_unref(c); }
  void operator()(PangoAttrList* a) const { pango_attr_list_unref(a); }
};

enum class Weight { normal, bold };

struct TextStyle {
  double size = 7;
  Weight weight = Weight::normal;
  bool italic = false;
  double width = 0;   // the box's width; 0 for none
  int lines = 1;      // at most this many lines a paragraph, the last one ellipsized (0: no limit)
  PangoAlignment align = PANGO_ALIGN_LEFT;
};

// One Pango context for a page's cairo context, at 72 points an inch with
// unhinted metrics, so that what is measured is what is drawn. Its fonts
// come from the thread's own font map, or from `fonts` where given (a
// context for another thread, set up as the page's would be).
class PageText {
 public:
  explicit PageText(cairo_t* cr, PangoFontMap* fonts = nullptr);
  PangoContext* context() const { return context_.get(); }
  cairo_t* cairo() const { return cr_; }
  // A layout of UTF-8 text; `attrs` may be null.
  std::unique_ptr<PangoLayout, PangoFree> layout(const std::string& utf8, const TextStyle& style,
                                                 PangoAttrList* attrs = nullptr) const;
  // The layout's height in points.
  static double height(PangoLayout* layout);
  // Draws the layout with its top left at (x, y) in the grey level `grey` (0 black).
  void draw(PangoLayout* layout, double x, double y, double grey = 0) const;
  // Lays out and draws in one; returns the height drawn.
  double put(const std::string& utf8, const TextStyle& style, double x, double y, double grey = 0) const;

  // A layout kept for the document, for a text that comes back on many
  // pages or rows: laid out once, drawn wherever it comes back. `variant`
  // names the attributes: the same variant must always mean the same `attrs`.
  // The layout lasts until the next call: a full store is emptied.
  PangoLayout* kept(const std::string& utf8, const TextStyle& style, int variant = 0,
                    PangoAttrList* attrs = nullptr) const;
  // put() with a kept layout.
  double putkept(const std::string& utf8, const TextStyle& style, double x, double y, double grey = 0) const;

 private:
  cairo_t* cr_;
  std::unique_ptr<PangoContext, PangoFree> context_;
  std::unique_ptr<PangoFontDescription, PangoFree> fonts_[2][2];  // weight, italic
  mutable std::unordered_map<std::string, std::unique_ptr<PangoLayout, PangoFree>> kept_;
};

}  // namespace exports
