#pragma once
// Draws the display tree into a bitmap, children in order on top of their parents' graphics.
// Vector content and text are rasterised once through a Canvas into the raster cache and then
// blitted by our own blitter (rotated and scaled blits included), so that a frame of unchanged
// symbols costs little more than its pixels. Content that changes every frame is drawn straight.
//
// Alpha and colour transforms multiply down to the leaves and apply to each blit and fill; only
// blend modes on containers (and the Layer mode) draw a subtree into a layer first, and
// cacheAsBitmap and glow keep a whole subtree as one raster. Stage quality chooses antialiasing,
// curve detail and the resampling of rotated and scaled blits.
//
//   Renderer renderer(factory);
//   renderer.renderStage(stage, frame, Matrix::scaling(frame.width() / 800.0, frame.height() / 600.0));

#include <cstdint>
#include <memory>

#include "Runtime/Core/Matrix.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/DisplayObject.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Render/Canvas.hpp"
#include "Runtime/Render/RasterCache.hpp"

namespace rt {

class Renderer {
 public:
  /// `factory` makes the canvases for rasters and straight drawing; it must outlive the renderer.
  /// Blits are drawn in `threads` horizontal bands at once (0: defaultThreads()); the walk of
  /// the tree, rasterising and straight drawing stay on the caller's thread.
  explicit Renderer(CanvasFactory& factory, int threads = 0);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Clears `target` to the background colour and draws the stage's tree, `logicalToPixels`
  /// mapping stage units to target pixels (render at the window's pixel size, not stretched).
  /// Drawing is clipped to the stage's rectangle; what lies outside it (the bars of a picture
  /// that keeps its shape in a window of another shape) takes the bars colour.
  void renderStage(const Stage& stage, BitmapData& target, const Matrix& logicalToPixels);
  /// Draws `object` and its children over what `target` holds, `m` mapping the object's own
  /// space to target pixels. The object's own transform, alpha, colour transform, blend mode,
  /// glow and visibility are not applied (its children's are): the way captures work.
  void renderObject(const DisplayObject& object, BitmapData& target, const Matrix& m);

  /// Not premultiplied ARGB; default opaque white.
  void background(std::uint32_t argb) { background_ = argb; }
  [[nodiscard]] std::uint32_t background() const { return background_; }
  /// Not premultiplied ARGB; default opaque black.
  void bars(std::uint32_t argb) { bars_ = argb; }
  [[nodiscard]] std::uint32_t bars() const { return bars_; }
  /// Raster caching on (default) or off (everything drawn straight each frame; for measuring).
  void cacheEnabled(bool on) { cacheEnabled_ = on; }
  [[nodiscard]] bool cacheEnabled() const { return cacheEnabled_; }
  /// Quality for renderObject on objects that are not on a stage. Default High.
  void quality(Quality q) { quality_ = q; }
  [[nodiscard]] Quality quality() const { return quality_; }

  /// One band per core, at most 4 (more gain little: blits are bound by memory).
  [[nodiscard]] static int defaultThreads();
  [[nodiscard]] int threads() const;

  [[nodiscard]] RasterCache& cache() { return cache_; }
  [[nodiscard]] const RasterCache& cache() const { return cache_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RasterCache cache_;
  std::uint32_t background_ = 0xFFFFFFFF;
  std::uint32_t bars_ = 0xFF000000;
  bool cacheEnabled_ = true;
  Quality quality_ = Quality::High;
};

}  // namespace rt
