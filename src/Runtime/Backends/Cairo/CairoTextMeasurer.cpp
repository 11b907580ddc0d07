/*
 * Answers text width, ascent and line height queries by asking cairo about a scaled font. Every
 * query goes through font(), which keeps one scaled font per weight and size in bySize_ until the
 * destructor releases them. Because const methods fill that map without a lock, calls on one
 * measurer must not overlap between threads.
 */
#include "Runtime/Backends/Cairo/CairoTextMeasurer.hpp"

#include <string>

#include <cairo.h>

#include "Runtime/Backends/Cairo/FontSet.hpp"

namespace rt::cairo {

CairoTextMeasurer::CairoTextMeasurer(const FontSet& fonts) : fonts_(fonts) {}

CairoTextMeasurer::~CairoTextMeasurer() {
  for (auto& [key, font] : bySize_) cairo_scaled_font_destroy(font);
}

cairo_scaled_font_t* CairoTextMeasurer::font(const TextFormat& f) const {
  const auto key = std::make_pair(f.bold, f.size);
  if (auto it = bySize_.find(key); it != bySize_.end()) return it->second;
  cairo_matrix_t size, identity;
  // The size goes into the font matrix and the device matrix stays identity, so results are in
  // unscaled units.
  cairo_matrix_init_scale(&size, f.size, f.size);
  cairo_matrix_init_identity(&identity);
  cairo_scaled_font_t* font = cairo_scaled_font_create(fonts_.face(f.bold), &size, &identity, fonts_.options());
  bySize_.emplace(key, font);
  return font;
}

double CairoTextMeasurer::advance(std::string_view utf8, const TextFormat& f) const {
  if (utf8.empty()) return 0;
  const std::string text(utf8);  // cairo wants it NUL-terminated
  cairo_text_extents_t e;
  cairo_scaled_font_text_extents(font(f), text.c_str(), &e);
  return e.x_advance;
}

double CairoTextMeasurer::ascent(const TextFormat& f) const {
  cairo_font_extents_t e;
  cairo_scaled_font_extents(font(f), &e);
  return e.ascent;
}

double CairoTextMeasurer::lineHeight(const TextFormat& f) const {
  cairo_font_extents_t e;
  cairo_scaled_font_extents(font(f), &e);
  return e.height;
}

}  // namespace rt::cairo
