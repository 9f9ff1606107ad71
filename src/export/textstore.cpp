#include "export/textstore.h"

#include <cairo-pdf.h>
#include <sched.h>

#include <algorithm>

#include "base/check.h"

namespace exports {
namespace {

// Fewer texts than this a thread are laid out faster than a thread makes its Pango.
constexpr std::size_t threadtexts = 1024;
// The page's thread, writing the document, is the one the others wait for:
// a few threads keep ahead of it, and more only take its core and make
// their Pango the slower for making it all at once.
constexpr unsigned mostthreads = 3;
// A thread says how far it has come every so many texts.
constexpr std::size_t tellevery = 64;

// The kinds of page a thread can lay out for: it takes the page's font
// options from a surface of the same kind.
bool threadable(cairo_surface_type_t page) {
  return page == CAIRO_SURFACE_TYPE_PDF || page == CAIRO_SURFACE_TYPE_IMAGE;
}

cairo_surface_t* surfacelike(cairo_surface_type_t page) {
  if (page == CAIRO_SURFACE_TYPE_PDF) return cairo_pdf_surface_create_for_stream(nullptr, nullptr, 1, 1);
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
}

// A thread's own Pango: a surface that is never drawn on, a font map, a context.
struct ThreadText {
  explicit ThreadText(cairo_surface_type_t page) : surface(surfacelike(page), cairo_surface_destroy) {}
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface;
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr{cairo_create(surface.get()), cairo_destroy};
  std::unique_ptr<PangoFontMap, decltype(&g_object_unref)> fonts{pango_cairo_font_map_new(), g_object_unref};
  PageText text{cr.get(), fonts.get()};
};

// The cores this process may run on.
unsigned usablecores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

}  // namespace

unsigned layoutthreads(std::size_t texts) {
  const unsigned cores = usablecores();
  const unsigned most = cores == 1 ? 1 : std::clamp(cores - 1, 2u, mostthreads);
  return static_cast<unsigned>(std::clamp<std::size_t>(texts / threadtexts, 1, most));
}

TextStore::TextStore(const PageText& page, unsigned threads)
    : page_(page), threads_(std::max(threads, 1u)) {
  const cairo_surface_type_t kind = cairo_surface_get_type(cairo_get_target(page.cairo()));
  if (!threadable(kind)) threads_ = 1;
  for (unsigned w = 0; w < threads_; ++w) lanes_.push_back(std::make_unique<Lane>());
  if (threads_ == 1) return;
  const std::shared_future<void> go = go_.get_future().share();
  for (unsigned w = 0; w < threads_; ++w)
    workers_.emplace_back([this, go, w, kind] {
      const ThreadText own(kind);
      go.wait();
      work(own.text, w);
    });
}

TextStore::~TextStore() {
  release();
  workers_.clear();
  if (threads_ > 1)
    for (const auto& lane : lanes_)
      for (PangoAttrList* l : lane->attrs)
        if (l != nullptr) pango_attr_list_unref(l);
  for (cairo_scaled_font_t* f : fonts_)
    if (f != nullptr) cairo_scaled_font_destroy(f);
}

int TextStore::style(const TextStyle& st, PangoAttrList* attrs) {
  CALGEN_CHECK(!laidout_);
  styles_.push_back(Style{st, std::unique_ptr<PangoAttrList, PangoFree>(attrs ? pango_attr_list_ref(attrs) : nullptr)});
  ids_.emplace_back();
  return static_cast<int>(styles_.size() - 1);
}

TextStore::Id TextStore::id(std::string utf8, int style) {
  CALGEN_CHECK(style >= 0 && static_cast<std::size_t>(style) < styles_.size());
  auto& ids = ids_[static_cast<std::size_t>(style)];
  const auto [at, added] = ids.try_emplace(std::move(utf8), static_cast<Id>(texts_.size()));
  if (added) {
    CALGEN_CHECK(!laidout_);
    texts_.push_back(Text{&at->first, style, {}});
  }
  return at->second;
}

// Each thread lays out every threads-th text on its own Pango, and says
// how far it has come every so many texts and at its end.
void TextStore::work(const PageText& text, unsigned first) {
  Lane& lane = *lanes_[first];
  FontNames fonts;
  std::size_t done = 0;
  for (std::size_t k = first; k < texts_.size(); k += threads_) {
    Text& t = texts_[k];
    const auto l = text.layout(*t.utf8, styles_[static_cast<std::size_t>(t.style)].st,
                               lane.attrs[static_cast<std::size_t>(t.style)]);
    t.laid = laidtext(l.get(), fonts);
    if (fonts.names().size() > lane.names.size()) {
      const std::lock_guard hold(lane.lock);
      lane.names = fonts.names();
    }
    lane.done.store(++done, std::memory_order_release);
    if (done % tellevery == 0) lane.done.notify_all();
  }
  lane.done.notify_all();
}

// The threads given their copies of the styles and started on the texts.
void TextStore::release() {
  if (workers_.empty() || laidout_) return;
  laidout_ = true;
  for (const auto& lane : lanes_)
    for (const Style& s : styles_) lane->attrs.push_back(s.attrs ? pango_attr_list_copy(s.attrs.get()) : nullptr);
  go_.set_value();
}

// One thread: the page's own context lays every text out at once.
void TextStore::layout() {
  CALGEN_CHECK(!laidout_);
  if (threads_ > 1) return release();
  laidout_ = true;
  for (const Style& s : styles_) lanes_[0]->attrs.push_back(s.attrs.get());
  work(page_, 0);
}

// Texts are made ready in order: the page's fonts then stand for the threads'.
void TextStore::ready(Id last) {
  CALGEN_CHECK(laidout_ && last < texts_.size());
  for (; placed_ <= last; ++placed_) {
    Lane& lane = *lanes_[placed_ % threads_];
    const std::size_t need = placed_ / threads_ + 1;
    for (std::size_t done; (done = lane.done.load(std::memory_order_acquire)) < need;) lane.done.wait(done);
    place(texts_[placed_].laid, lane);
  }
}

// The laid-out text's fonts as the store numbers them; a text in a font
// the page cannot load as described is left to Pango.
void TextStore::place(LaidText& laid, Lane& lane) {
  for (LaidRun& r : laid.runs) {
    const auto local = static_cast<std::size_t>(r.font);
    if (local >= lane.fonts.size()) {
      const std::lock_guard hold(lane.lock);
      while (lane.fonts.size() < lane.names.size()) lane.fonts.push_back(font(lane.names[lane.fonts.size()]));
    }
    r.font = lane.fonts[local];
    if (fonts_[static_cast<std::size_t>(r.font)] == nullptr) laid.whole = false;
  }
  if (!laid.whole) laid.runs.clear();
}

int TextStore::font(const std::string& name) {
  const auto found = fontids_.find(name);
  if (found != fontids_.end()) return found->second;
  PangoFontDescription* d = pango_font_description_from_string(name.c_str());
  PangoFont* f = pango_font_map_load_font(pango_context_get_font_map(page_.context()), page_.context(), d);
  pango_font_description_free(d);
  cairo_scaled_font_t* scaled = nullptr;
  if (f != nullptr) {
    FontNames again;
    if (name == again.names()[static_cast<std::size_t>(again.index(f))])
      scaled = cairo_scaled_font_reference(pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(f)));
    g_object_unref(f);
  }
  fonts_.push_back(scaled);
  return fontids_[name] = static_cast<int>(fonts_.size() - 1);
}

// Level by level, as a text holds its runs and a run its glyphs.
void TextStore::prefetch(std::span<const Id> ids) const {
  for (const Id id : ids) __builtin_prefetch(&texts_[id]);
  for (const Id id : ids) __builtin_prefetch(texts_[id].laid.runs.data());
  for (const Id id : ids)
    for (const LaidRun& r : texts_[id].laid.runs) {
      __builtin_prefetch(r.glyphs.data());
      __builtin_prefetch(r.clusters.data());
      __builtin_prefetch(r.utf8.data());
    }
}

void TextStore::draw(GlyphBatch& batch, Id id, double x, double y, double grey) const {
  const Text& t = texts_[id];
  if (t.laid.whole) return batch.add(t.laid, fonts_, x, y, grey);
  pango(t, x, y, grey);
}

void TextStore::pango(const Text& t, double x, double y, double grey) const {
  const Style& s = styles_[static_cast<std::size_t>(t.style)];
  page_.draw(page_.layout(*t.utf8, s.st, s.attrs.get()).get(), x, y, grey);
}

// Run by run from the current point as cairo keeps it (in fixed point),
// as Pango's renderer does; a text with colours or lines of its own is
// left to Pango.
void TextStore::show(Id id, double x, double y, double grey) const {
  const Text& t = texts_[id];
  const auto own = [](const LaidRun& r) { return r.struck || r.coloured; };
  if (!t.laid.whole || std::any_of(t.laid.runs.begin(), t.laid.runs.end(), own)) return pango(t, x, y, grey);
  cairo_t* cr = page_.cairo();
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_move_to(cr, x, y);
  cairo_get_current_point(cr, &x, &y);
  std::vector<cairo_glyph_t> glyphs;
  for (const LaidRun& r : t.laid.runs) {
    const double left = x + r.left, baseline = y + r.baseline;
    glyphs.clear();
    for (const cairo_glyph_t& g : r.glyphs) glyphs.push_back({g.index, left + g.x, baseline + g.y});
    cairo_set_scaled_font(cr, fonts_[static_cast<std::size_t>(r.font)]);
    cairo_show_text_glyphs(cr, r.utf8.data(), static_cast<int>(r.utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), r.clusters.data(), static_cast<int>(r.clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
  }
}

}  // namespace exports
