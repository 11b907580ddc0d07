#pragma once
// Our own bitmap blitter: draws a premultiplied ARGB32 bitmap into another under an affine
// matrix, with opacity, a colour transform and a blend mode, clipped to a rectangle. Cached
// rasters and bitmaps reach the screen through it: a rotated sprite costs a few microseconds
// here against a hundred or more through cairo's resampler. It never allocates.
//
// Sampling is at pixel centres. Nearest takes the texel under the centre; bilinear mixes the
// four around it and treats everything outside the source as transparent, so rotated and
// scaled edges come out soft. An integer translation is a plain row blend whatever the filter.

#include <cstdint>

#include "Runtime/Core/Color.hpp"
#include "Runtime/Core/Matrix.hpp"
#include "Runtime/Core/Rect.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Render/RowSpans.hpp"

namespace rt {

/// A rectangle of whole pixels, [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  [[nodiscard]] constexpr bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
  [[nodiscard]] constexpr int width() const { return x1 - x0; }
  [[nodiscard]] constexpr int height() const { return y1 - y0; }
  [[nodiscard]] constexpr PixelRect intersected(const PixelRect& o) const {
    return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
  }
  /// The pixels `r` touches (rounded outwards), limited to +-2^24 so that far-off geometry stays sane.
  [[nodiscard]] static PixelRect covering(const Rect& r);
  [[nodiscard]] static PixelRect of(const BitmapData& b) { return {0, 0, b.width(), b.height()}; }
  constexpr bool operator==(const PixelRect&) const = default;
};

enum class Filter { Nearest, Bilinear };

/// How a blit looks: opacity, colours, combination with the target, resampling.
struct BlitStyle {
  double alpha = 1;                     // 0..1, on top of the colour transform's own alpha
  ColorTransform color;                 // identity: the source's own colours
  BlendMode blend = BlendMode::Normal;  // Layer draws as Normal
  Filter filter = Filter::Nearest;
};

struct Blitter {
  /// Draws `source` into `target` with `sourceToTarget` (source pixel space -> target pixel
  /// space), clipped to `clip` (and to the target). Sources up to 16384 pixels a side.
  /// `spans`, the source's rows as measured when it was made, spare whole-pixel blits the
  /// work of finding its clear and opaque pixels (ignored when they are of another size).
  static void draw(BitmapData& target, const BitmapData& source, const Matrix& sourceToTarget,
                   const BlitStyle& style = {}, const PixelRect* clip = nullptr, const RowSpans* spans = nullptr);
  /// Sets every pixel of `area` (clipped to the target) to `premultipliedArgb`.
  static void fill(BitmapData& target, const PixelRect& area, std::uint32_t premultipliedArgb);
};

}  // namespace rt
