// A PDF document drawn with cairo and written through a byte sink as cairo
// makes it: the surface, its drawing context, and the end of the document.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "export/pagesink.h"

namespace exports {

class PdfSurface {
 public:
  // Pages of width x height points; `title` (UTF-8) the document's title when not empty.
  PdfSurface(ByteSink out, double width, double height, const std::string& title);
  cairo_t* cr() const { return cr_.get(); }
  // Ends the document: false, errno set, when cairo failed (EIO) or the
  // sink refused the bytes (its errno).
  bool finish();

 private:
  static cairo_status_t written(void* closure, const unsigned char* data, unsigned int length);
  struct SurfaceFree { void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); } };
  struct ContextFree { void operator()(cairo_t* c) const { cairo_destroy(c); } };
  ByteSink out_;
  int failed_ = 0;  // errno of the first refused write
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface_;
  std::unique_ptr<cairo_t, ContextFree> cr_;
};

}  // namespace exports
