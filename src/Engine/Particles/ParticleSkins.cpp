/*
 * Turns a named symbol into bitmaps at several scales on first request and hands the same shared
 * art to later callers. Get answers from the cache or falls back to draw, which steps through the
 * symbol's timeline and rasterises each frame once per size. CaptureScale and Sizes are read only
 * while drawing, so changing them leaves cached art as it was.
 */
#include "Engine/Particles/ParticleSkins.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Engine/EngineServices.hpp"
#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

const rt::SymbolLibrary* ParticleSkins::Library() const { return library_ ? library_ : EngineServices::Get().symbols; }

double ParticleSkins::PixelsPerUnit() const {
  if (PixelScale > 0) return PixelScale;
  const auto& shown = EngineServices::Get().pixelsPerUnit;
  return shown ? shown() : 1;
}

const std::shared_ptr<const ParticleSkin::Art>& ParticleSkins::Get(const std::string& symbol) {
  if (const auto it = arts_.find(symbol); it != arts_.end()) return it->second;
  // If draw throws, nothing is cached and the next call tries again.
  return arts_.emplace(symbol, draw(symbol)).first->second;
}

std::shared_ptr<const ParticleSkin::Art> ParticleSkins::draw(const std::string& symbol) const {
  const rt::SymbolLibrary* library = Library();
  if (!library) throw std::runtime_error("particle skin '" + symbol + "': no symbol library to take it from");
  auto clip = std::dynamic_pointer_cast<rt::MovieClip>(library->instantiate(symbol));
  if (!clip) throw std::runtime_error("particle skin '" + symbol + "' is not a timeline symbol");

  auto art = std::make_shared<ParticleSkin::Art>();
  art->symbol = symbol;
  art->labels = clip->labels();
  // CaptureScale 2 with Sizes 4 gives scales 2, 1, 0.5 and 0.25.
  for (int i = 0; i < std::max(1, Sizes); ++i) art->sizes.push_back({CaptureScale / double(1 << i), {}});
  for (int f = 1; f <= clip->totalFrames(); ++f) {
    clip->gotoAndStop(f);
    const rt::Rect b = clip->localBounds();
    for (ParticleSkin::Size& size : art->sizes) {
      const double s = size.scale;
      // A pixel of room on each side keeps the soft edge of the outline.
      const double x0 = std::floor(b.x * s) - 1, y0 = std::floor(b.y * s) - 1;
      // Edges at 3.2 and 10.1 with scale 2 give x0 = 5 and w = 21 + 1 - 5 = 17.
      const int w = std::max(1, int(std::ceil(b.right() * s) + 1 - x0));
      const int h = std::max(1, int(std::ceil(b.bottom() * s) + 1 - y0));
      auto pixels = std::make_shared<rt::BitmapData>(w, h, 0u);
      // An empty frame still adds its undrawn bitmap, so frame indexes match across sizes.
      if (!b.isEmpty()) pixels->draw(*clip, rt::Matrix::translation(-x0, -y0) * rt::Matrix::scaling(s, s));
      size.frames.push_back({std::move(pixels), x0 / s, y0 / s});
    }
  }
  return art;
}
