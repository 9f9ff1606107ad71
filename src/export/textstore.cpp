#include "export/textstore.h"

#include <cairo-pdf.h>
#include <sched.h>

#include <algorithm>
#include <thread>

#include "base/check.h"

namespace exports {
namespace {

// Fewer texts than this a thread are laid out faster than a thread starts.
constexpr std::size_t threadtexts = 256;
constexpr unsigned mostthreads = 8;

// A thread's own Pango: a PDF surface that writes nowhere (for the page's
// font options), a font map, a context.
struct ThreadText {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{
      cairo_pdf_surface_create_for_stream(nullptr, nullptr, 1, 1), cairo_surface_destroy};
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr{cairo_create(surface.get()), cairo_destroy};
  std::unique_ptr<PangoFontMap, decltype(&g_object_unref)> fonts{pango_cairo_font_map_new(), g_object_unref};
  PageText text{cr.get(), fonts.get()};
};

}  // namespace

unsigned usablecores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

TextStore::TextStore(const PageText& page) : page_(page) {}

TextStore::~TextStore() {
  for (cairo_scaled_font_t* f : fonts_)
    if (f != nullptr) cairo_scaled_font_destroy(f);
}

int TextStore::style(const TextStyle& st, PangoAttrList* attrs) {
  styles_.push_back(Style{st, std::unique_ptr<PangoAttrList, PangoFree>(attrs ? pango_attr_list_ref(attrs) : nullptr)});
  ids_.emplace_back();
  return static_cast<int>(styles_.size() - 1);
}

TextStore::Id TextStore::id(std::string utf8, int style) {
  CALGEN_CHECK(style >= 0 && static_cast<std::size_t>(style) < styles_.size());
  auto& ids = ids_[static_cast<std::size_t>(style)];
  const auto [at, added] = ids.try_emplace(std::move(utf8), static_cast<Id>(texts_.size()));
  if (added) texts_.push_back(Text{&at->first, style, {}});
  return at->second;
}

void TextStore::layout(unsigned threads) {
  if (laidout_ == texts_.size()) return;
  const std::size_t count = texts_.size() - laidout_;
  if (threads == 0) threads = std::min(usablecores(), mostthreads);
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, (count + threadtexts - 1) / threadtexts));
  layon(std::max(threads, 1u));
  laidout_ = texts_.size();
}

// One thread lays out on the page's own context; more lay out on their
// own each, every threads-th text, and the page then maps their fonts.
void TextStore::layon(unsigned threads) {
  const auto work = [this, threads](const PageText& text, unsigned first, FontNames& names,
                                    const std::vector<PangoAttrList*>& attrs) {
    for (std::size_t k = laidout_ + first; k < texts_.size(); k += threads) {
      Text& t = texts_[k];
      const auto l = text.layout(*t.utf8, styles_[static_cast<std::size_t>(t.style)].st,
                                 attrs[static_cast<std::size_t>(t.style)]);
      t.laid = laidtext(l.get(), names);
    }
  };
  std::vector<std::vector<PangoAttrList*>> attrs(threads);
  for (unsigned w = 0; w < threads; ++w)
    for (const Style& s : styles_)
      attrs[w].push_back(s.attrs == nullptr ? nullptr : threads == 1 ? s.attrs.get() : pango_attr_list_copy(s.attrs.get()));
  std::vector<std::vector<std::string>> names(threads);
  if (threads == 1) {
    FontNames fonts;
    work(page_, 0, fonts, attrs[0]);
    names[0] = fonts.names();
  } else {
    std::vector<std::jthread> workers;
    for (unsigned w = 0; w < threads; ++w)
      workers.emplace_back([&, w] {
        const ThreadText own;
        FontNames fonts;
        work(own.text, w, fonts, attrs[w]);
        names[w] = fonts.names();
      });
    workers.clear();
    for (auto& a : attrs)
      for (PangoAttrList* l : a)
        if (l != nullptr) pango_attr_list_unref(l);
  }
  for (std::size_t k = laidout_; k < texts_.size(); ++k) place(texts_[k].laid, names[(k - laidout_) % threads]);
}

// The laid-out text's fonts as the store numbers them; a text in a font
// the page cannot load as described is left to Pango.
void TextStore::place(LaidText& laid, const std::vector<std::string>& names) {
  for (LaidRun& r : laid.runs) {
    r.font = font(names[static_cast<std::size_t>(r.font)]);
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

void TextStore::draw(GlyphBatch& batch, Id id, double x, double y, double grey) const {
  const Text& t = texts_[id];
  if (t.laid.whole) return batch.add(t.laid, fonts_, x, y, grey);
  const Style& s = styles_[static_cast<std::size_t>(t.style)];
  page_.draw(page_.layout(*t.utf8, s.st, s.attrs.get()).get(), x, y, grey);
}

}  // namespace exports
