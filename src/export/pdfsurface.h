// A PDF document drawn with cairo into a string: the surface, its drawing
// context, and the end of the document.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace exports {

class PdfSurface {
 public:
  // Pages of width x height points; `title` (UTF-8) the document's title when not empty.
  PdfSurface(std::string& bytes, double width, double height, const std::string& title);
  cairo_t* cr() const { return cr_.get(); }
  // Ends the document; false, with the bytes emptied, when cairo failed.
  bool finish();

 private:
  struct SurfaceFree { void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); } };
  struct ContextFree { void operator()(cairo_t* c) const { cairo_destroy(c); } };
  std::string& bytes_;
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface_;
  std::unique_ptr<cairo_t, ContextFree> cr_;
};

}  // namespace exports
