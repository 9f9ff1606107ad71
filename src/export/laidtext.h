// A text laid out by Pango kept as plain data: its runs' glyphs, their
// clusters and text, and the lines that strike it through, each placed from
// the layout's top left. It outlives the layout and its context, and can
// be made on one thread and drawn on another: a run names its font by
// description, which the drawing thread loads from its own font map.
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

struct LaidRun {
  int font;             // an index into the fonts of whoever holds the text
  bool coloured;        // else drawn in the colour the text is drawn in
  BatchColour colour;
  double left, baseline;  // from the layout's top left
  std::string utf8;
  std::vector<cairo_glyph_t> glyphs;  // from the run's left and baseline
  std::vector<cairo_text_cluster_t> clusters;
  bool struck;
  double inkleft, inkwidth, strikeabove, strikethickness;  // the line, when struck
};

struct LaidText {
  // False when the layout cannot be kept as runs (more than one line,
  // right to left, glyphs the font lacks): it is then drawn by Pango itself.
  bool whole = false;
  double height = 0;
  std::vector<LaidRun> runs;
};

// The fonts a thread's layouts use, each numbered once, held and described.
class FontNames {
 public:
  FontNames() = default;
  FontNames(const FontNames&) = delete;
  FontNames& operator=(const FontNames&) = delete;
  ~FontNames();
  int index(PangoFont* font);
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<PangoFont*> fonts_;  // referenced
  std::vector<std::string> names_;
};

// The layout as plain data, its fonts numbered by `fonts`.
LaidText laidtext(PangoLayout* layout, FontNames& fonts);

}  // namespace exports
