#include "export/pdfsurface.h"

#include <cairo-pdf.h>

namespace exports {
namespace {

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PdfSurface::PdfSurface(std::string& bytes, double width, double height, const std::string& title)
    : bytes_(bytes), surface_(cairo_pdf_surface_create_for_stream(append, &bytes, width, height)) {
  if (!title.empty()) cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  cr_.reset(cairo_create(surface_.get()));
}

bool PdfSurface::finish() {
  cr_.reset();
  cairo_surface_finish(surface_.get());
  if (cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS) return true;
  bytes_.clear();
  return false;
}

}  // namespace exports
