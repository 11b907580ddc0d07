/*
 * Moves pixels between bitmaps and PNG files by laying a cairo surface directly over the bitmap's
 * memory. Writing hands that surface to cairo's encoder; reading decodes into a separate surface
 * and paints it across. The wrapping surface does not own the pixels, so the bitmap must outlive
 * it.
 */
#include "Runtime/Backends/Cairo/Png.hpp"

#include <cairo.h>

namespace rt::cairo {

namespace {
cairo_surface_t* surfaceOver(BitmapData& b) {
  // Rows are packed at four bytes a pixel: a 100-pixel row has a stride of 400.
  return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(b.pixels()), CAIRO_FORMAT_ARGB32,
                                             b.width(), b.height(), b.width() * 4);
}
}  // namespace

bool writePng(const BitmapData& bitmap, const std::string& path, std::string* error) {
  // cairo reads the pixels only; the surface needs a mutable pointer all the same.
  cairo_surface_t* s = surfaceOver(const_cast<BitmapData&>(bitmap));
  const cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(status);
  return false;
}

std::shared_ptr<BitmapData> readPng(const std::string& path, std::string* error) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  // On failure cairo returns an error surface, not null, so it is still destroyed.
  if (const cairo_status_t status = cairo_surface_status(png); status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "cannot read " + path + ": " + cairo_status_to_string(status);
    cairo_surface_destroy(png);
    return nullptr;
  }
  auto bitmap = std::make_shared<BitmapData>(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
  // Painting converts whatever format cairo loaded into our premultiplied ARGB32.
  cairo_surface_t* s = surfaceOver(*bitmap);
  cairo_t* cr = cairo_create(s);
  // Replaces the destination, alpha included, instead of blending with what the bitmap held.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  cairo_surface_destroy(png);
  bitmap->touch();
  return bitmap;
}

}  // namespace rt::cairo
