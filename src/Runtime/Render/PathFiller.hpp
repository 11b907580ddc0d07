#pragma once
// Our own antialiased drawing of vector paths, for the drawings that change every frame (the
// water's surface and its rim, the fishing line): they cannot be kept as rasters, and the
// vector library allocates memory for every path it fills. This keeps all of its buffers from
// one frame to the next, so once they have grown a frame draws without allocating.
//
// Coverage is the exact area of each pixel inside the path: every edge adds its signed area to
// an accumulation row, and a running sum along the row gives the coverage (nonzero or even-odd).
// Strokes become polygons (a quad per segment, discs or wedges at the joins, caps at the ends),
// all turning the same way, filled as one nonzero shape, so pieces that overlap are drawn once.
//
//   PathFiller filler;
//   if (PathFiller::handles(g)) filler.draw(frame, g, shapeToPixels, colours, clip, 0.1);
//
// Fills: solid colours and linear gradients (padded), normal blending. Anything else is left to
// the canvas.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Runtime/Core/Color.hpp"
#include "Runtime/Core/Matrix.hpp"
#include "Runtime/Core/Point.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/Graphics.hpp"
#include "Runtime/Render/Blitter.hpp"

namespace rt {

class PathFiller {
 public:
  /// True when every path of `g` has paints drawn here (solid, linear or none).
  [[nodiscard]] static bool handles(const Graphics& g);

  /// Draws every path of `g` (fills, then each path's outline) over `target`, `m` mapping shape
  /// space to target pixels, colours through `ct`, clipped to `clip`, curves flattened to
  /// within `tolerance` pixels.
  void draw(BitmapData& target, const Graphics& g, const Matrix& m, const ColorTransform& ct, const PixelRect& clip,
            double tolerance);

 private:
  struct Edge {
    double x0, y0, x1, y1;
  };
  struct Run {
    std::size_t begin, end;  // points_[begin, end)
    bool closed;
  };

  void drawPath(BitmapData& target, const std::vector<PathCommand>& commands, const Paint& fill,
                const std::optional<StrokeStyle>& stroke, bool evenOdd, const Matrix& m, const ColorTransform& ct,
                const PixelRect& clip, double tolerance);
  void flatten(const std::vector<PathCommand>& commands, const Matrix& m, double tolerance);
  void outline(const StrokeStyle& style, double halfWidth, double tolerance);
  void addDisc(Point c, double r, double tolerance);
  /// Adds a closed polygon turning clockwise on screen (reversed when it turns the other way).
  void addPiece(const Point* p, int n);
  void rasterise(BitmapData& target, const PixelRect& clip, const Paint& paint, const ColorTransform& ct,
                 const Matrix& m, bool evenOdd);
  void accumulate(const Edge& e, int width, int height);
  void touch(int y, int from, int to);

  std::vector<Point> points_;
  std::vector<Run> runs_;
  std::vector<Edge> edges_;
  std::vector<float> cover_;  // (width + 2) x height, all zero between uses
  // Per row, a bit for every 64 columns of cover_ an edge wrote to: between them the coverage
  // stays as it was, so the inside of a large shape is filled a run at a time.
  std::vector<std::uint64_t> touched_;
  std::size_t words_ = 0;  // of touched_ per row
  std::array<std::uint32_t, 256> ramp_{};
};

}  // namespace rt
