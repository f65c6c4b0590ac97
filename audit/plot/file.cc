/*
 * Turns a model into the bytes of a picture in memory and hands them over to replace the named
 * file only when cairo has reported success. A PNG is drawn on an image of pixels and encoded
 * afterwards, while SVG and PDF are streamed by cairo as it draws. Both ways share one drawing
 * routine and return a cairo status, which writePicture turns into its message.
 */
#include "audit/plot/file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <memory>

#include "audit/output/replace_file.h"
#include "audit/plot/layout.h"
#include "audit/plot/page.h"
#include "audit/plot/png.h"
#include "audit/plot/target.h"

namespace pavlex::audit {

// A const at namespace scope is local to its file unless declared extern before, as the header
// included above does.
const bool kPicturesBuilt = true;

namespace {

using Surface =
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// cairo's writer of a stream: the bytes are kept in memory until the
// picture is complete.
cairo_status_t keepBytes(void* closure, const unsigned char* data,
                         unsigned int length) {
  // The closure is the string given when the stream was set up. cairo may call this many times for
  // one picture, so the bytes are appended.
  static_cast<std::string*>(closure)->append(
      reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Draws the page and ends the drawing; the context's status, which a
// failure of any drawing operation leaves set.
cairo_status_t drawn(cairo_surface_t* surface, double scale,
                     const PlotModel& model) {
  const Context context(cairo_create(surface), cairo_destroy);
  // The page is drawn in points whatever the surface: a PNG takes 150/72, about 2.08 pixels a
  // point, the vector formats 1, as their unit is the point.
  cairo_scale(context.get(), scale, scale);
  drawPage(context.get(), model);
  // The status is read before the context is destroyed at the end of the scope.
  return cairo_status(context.get());
}

cairo_status_t pngPicture(const PlotModel& model, std::string& bytes) {
  // 720 points become 1500 pixels and 432 become 900. The products are rounded, as a plain cast
  // would cut one that came out just below the whole number.
  const Surface surface(
      cairo_image_surface_create(
          CAIRO_FORMAT_RGB24,
          static_cast<int>(std::lround(kPageWidth * kPngPixelsPerPoint)),
          static_cast<int>(std::lround(kPageHeight * kPngPixelsPerPoint))),
      cairo_surface_destroy);
  cairo_status_t status = drawn(surface.get(), kPngPixelsPerPoint, model);
  if (status != CAIRO_STATUS_SUCCESS) return status;
  std::string png;
  status = cairo_surface_write_to_png_stream(surface.get(), keepBytes, &png);
  bytes = withPixelDensity(png, kPngDotsPerInch);
  return status;
}

cairo_status_t vectorPicture(PictureFormat format, const PlotModel& model,
                             std::string& bytes) {
  // cairo keeps the address of `bytes` and writes to it until the surface is finished, so the
  // string must live that long.
  const Surface surface(format == PictureFormat::kSvg
                            ? cairo_svg_surface_create_for_stream(
                                  keepBytes, &bytes, kPageWidth, kPageHeight)
                            : cairo_pdf_surface_create_for_stream(
                                  keepBytes, &bytes, kPageWidth, kPageHeight),
                        cairo_surface_destroy);
  const cairo_status_t status = drawn(surface.get(), 1, model);
  // Finishing writes what cairo still holds back, so the surface's status tells of the whole
  // stream only after it. A failure of the drawing is reported before one of the surface.
  cairo_surface_finish(surface.get());
  return status != CAIRO_STATUS_SUCCESS ? status
                                        : cairo_surface_status(surface.get());
}

}  // namespace

std::string writePicture(const std::string& path, const PlotModel& model) {
  const PictureFormat format = pictureFormatOf(path).value();
  std::string bytes;
  const cairo_status_t status = format == PictureFormat::kPng
                                    ? pngPicture(model, bytes)
                                    : vectorPicture(format, model, bytes);
  // On a failure of the drawing or encoding the bytes are dropped here, before the named file is
  // touched.
  if (status != CAIRO_STATUS_SUCCESS) {
    return cannotWrite(path, cairo_status_to_string(status));
  }
  return replaceFile(path, bytes);
}

}  // namespace pavlex::audit
