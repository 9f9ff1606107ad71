/*
 * Streams a cairo PDF into a byte sink. Cairo hands its output to written(), and the first
 * refusal's errno stays in failed_, which blocks later writes until finish() reports it.
 */
#include "export/pdfsurface.h"

#include <cairo-pdf.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace exports {

cairo_status_t PdfSurface::written(void* closure, const unsigned char* data, unsigned int length) {
  auto* self = static_cast<PdfSurface*>(closure);
  if (self->failed_ != 0) return CAIRO_STATUS_WRITE_ERROR;
  if (self->out_(std::string_view(reinterpret_cast<const char*>(data), length))) return CAIRO_STATUS_SUCCESS;
  self->failed_ = errno != 0 ? errno : EIO;
  return CAIRO_STATUS_WRITE_ERROR;
}

// Cairo keeps `this` for its writes, so the object must stay at one address while the surface
// lives.
PdfSurface::PdfSurface(ByteSink out, double width, double height, const std::string& title)
    : out_(std::move(out)), surface_(cairo_pdf_surface_create_for_stream(written, this, width, height)) {
  if (!title.empty()) cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  cr_.reset(cairo_create(surface_.get()));
}

bool PdfSurface::finish() {
  cr_.reset();
  cairo_surface_finish(surface_.get());
  const bool made = cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS;
  // The sink's own errno takes precedence over the general EIO.
  if (failed_ != 0) errno = failed_;
  else if (!made) errno = EIO;
  return made && failed_ == 0;
}

}  // namespace exports
