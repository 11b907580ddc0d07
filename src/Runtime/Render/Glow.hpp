#pragma once
// The glow filter on pixels: a blurred copy of a raster's alpha, coloured, laid beneath what
// the raster shows (outer glow) or inside its edges (inner glow). Two box blurs in a row give a
// soft, nearly round falloff.

#include "Runtime/Core/Color.hpp"
#include "Runtime/Display/BitmapData.hpp"

namespace rt {

struct Glow {
  /// Transparent pixels an outer glow needs around content blurred by `blur` units drawn at
  /// `scale` pixels a unit.
  [[nodiscard]] static int padding(double blur, double scale);
  /// Applies `glow` to `pixels` (premultiplied) in place; the blur sizes are in object units,
  /// drawn at `scaleX` x `scaleY` pixels a unit.
  static void apply(BitmapData& pixels, const GlowFilter& glow, double scaleX, double scaleY);
};

}  // namespace rt
