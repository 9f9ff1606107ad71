// The texts of a document laid out once each, kept as plain data and drawn
// wherever they come back, at any offset. Texts are named first and laid
// out together, spread over the cores the process may run on: each thread
// with a font map and a Pango context of its own, set up as the page's, so
// that what it lays out is what the page's context would have laid out.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "export/glyphbatch.h"
#include "export/laidtext.h"
#include "export/pangotext.h"

namespace exports {

class TextStore {
 public:
  using Id = std::uint32_t;
  // Draws with the page's fonts; `page` outlives the store.
  explicit TextStore(const PageText& page);
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;
  ~TextStore();
  // A style texts are laid out in, `attrs` (may be null) over each whole text.
  int style(const TextStyle& st, PangoAttrList* attrs = nullptr);
  // The text in that style, named once: the same text and style, the same id.
  Id id(std::string utf8, int style);
  // Lays out every text named since the last call, on at most `threads`
  // threads (0: one a core the process may use).
  void layout(unsigned threads = 0);
  // A laid-out text's height and the text itself.
  double height(Id id) const { return texts_[id].laid.height; }
  const LaidText& laid(Id id) const { return texts_[id].laid; }
  // Gathers a laid-out text into the batch with its top left at (x, y).
  void draw(GlyphBatch& batch, Id id, double x, double y, double grey = 0) const;

 private:
  struct Style {
    TextStyle st;
    std::unique_ptr<PangoAttrList, PangoFree> attrs;
  };
  struct Text {
    const std::string* utf8;  // the key of its id
    int style;
    LaidText laid;
  };
  void layon(unsigned threads);
  int font(const std::string& name);
  void place(LaidText& laid, const std::vector<std::string>& names);

  const PageText& page_;
  std::vector<Style> styles_;
  std::vector<std::unordered_map<std::string, Id>> ids_;  // by style
  std::vector<Text> texts_;
  std::size_t laidout_ = 0;                       // texts_ laid out so far
  std::vector<cairo_scaled_font_t*> fonts_;       // referenced; null for a font the page cannot load
  std::unordered_map<std::string, int> fontids_;  // by description
};

// The cores this process may run on.
unsigned usablecores();

}  // namespace exports
