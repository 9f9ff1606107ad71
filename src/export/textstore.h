// The texts of a document laid out once each, kept as plain data and drawn
// wherever they come back, at any offset. Texts are named first and laid
// out together, spread over the cores the process may run on: each thread
// with a font map and a Pango context of its own, set up as the page's, so
// that what it lays out is what the page's context would have laid out.
// The page draws the first texts while the threads lay out the later ones.
#pragma once

#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "export/glyphbatch.h"
#include "export/laidtext.h"
#include "export/pangotext.h"

namespace exports {

class TextStore {
 public:
  using Id = std::uint32_t;
  // Draws with the page's fonts; `page` outlives the store. With more than
  // one thread, these start at once and make their Pango while the texts
  // are being named; with one (or a page neither PDF nor image), the
  // page's own context lays them out.
  TextStore(const PageText& page, unsigned threads);
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;
  ~TextStore();
  // A style texts are laid out in, `attrs` (may be null) over each whole text.
  int style(const TextStyle& st, PangoAttrList* attrs = nullptr);
  // The text in that style, named once: the same text and style, the same id.
  Id id(std::string utf8, int style);
  // Starts laying out every text named so far; once.
  void layout();
  // Waits until every text up to `last` is laid out; then they can be
  // measured and drawn.
  void ready(Id last);
  // A ready text's height and the text itself.
  double height(Id id) const { return texts_[id].laid.height; }
  const LaidText& laid(Id id) const { return texts_[id].laid; }
  // The fonts the ready texts' runs name, by their index.
  const std::vector<cairo_scaled_font_t*>& fonts() const { return fonts_; }
  // Asks the memory for the ready texts a page is about to draw, all at
  // once: drawn one by one, each would wait for its own.
  void prefetch(std::span<const Id> ids) const;
  // Gathers a laid-out text into the batch with its top left at (x, y).
  void draw(GlyphBatch& batch, Id id, double x, double y, double grey = 0) const;
  // Draws one ready text on the page with its top left at (x, y) in the
  // grey level `grey`, by the calls pango_cairo_show_layout makes for it:
  // what the page holds is what it would hold had Pango drawn it.
  void show(Id id, double x, double y, double grey = 0) const;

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
  // One thread's share of the texts: first, first + threads, ...
  struct Lane {
    std::atomic<std::size_t> done{0};   // of its texts, laid out
    std::mutex lock;                    // over names
    std::vector<std::string> names;     // its fonts, by its own numbers
    std::vector<int> fonts;             // the same as the store numbers them (the page's thread only)
    std::vector<PangoAttrList*> attrs;  // its copy of the styles'
  };
  void pango(const Text& t, double x, double y, double grey) const;  // laid out again and drawn by Pango
  void work(const PageText& text, unsigned first);
  void release();
  int font(const std::string& name);
  void place(LaidText& laid, Lane& lane);

  const PageText& page_;
  std::vector<Style> styles_;
  std::vector<std::unordered_map<std::string, Id>> ids_;  // by style
  std::vector<Text> texts_;
  bool laidout_ = false;
  std::size_t placed_ = 0;  // texts_ ready
  unsigned threads_;
  std::promise<void> go_;  // set when the texts are all named
  std::vector<std::unique_ptr<Lane>> lanes_;
  std::vector<std::jthread> workers_;
  std::vector<cairo_scaled_font_t*> fonts_;       // referenced; null for a font the page cannot load
  std::unordered_map<std::string, int> fontids_;  // by description
};

// The threads worth laying out about `texts` texts on: two or three,
// leaving the page's thread a core of its own where the process may run on
// enough; one (the page's own) on a single core or for few texts.
unsigned layoutthreads(std::size_t texts);

}  // namespace exports
