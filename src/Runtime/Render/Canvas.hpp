#pragma once
// The drawing surface the renderer paints vector shapes, images and text through. It draws into
// a BitmapData's pixels (premultiplied ARGB32), so that our own blitter can work on the same
// memory between canvas calls. The backend behind it (cairo on the desktop) stays out of sight:
// nothing above the backends knows which library rasterises.
//
//   auto canvas = factory.create(bitmap);
//   canvas->setTransform(Matrix::translation(10, 10));
//   canvas->beginPath();
//   canvas->moveTo(0, 0); canvas->lineTo(20, 0); canvas->lineTo(0, 20); canvas->closePath();
//   canvas->fill(Paint::solid(0xF4C542));
//   canvas->sync();  // the pixels now hold the triangle

#include <memory>
#include <string_view>

#include "Runtime/Core/Color.hpp"
#include "Runtime/Core/Matrix.hpp"
#include "Runtime/Core/Rect.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/Graphics.hpp"
#include "Runtime/Display/TextField.hpp"

namespace rt {

/// Edge smoothing of rasterised paths, from none (hard pixel steps) to the best the backend has.
enum class Antialias { None, Fast, Good, Best };

class Canvas {
 public:
  virtual ~Canvas() = default;

  // ---- state (all of it is saved and restored together)
  virtual void save() = 0;
  virtual void restore() = 0;
  /// User space -> target pixels; replaces the current transform. Default: identity.
  virtual void setTransform(const Matrix& m) = 0;
  /// Narrows drawing to `r` (user space, under the current transform) until restore().
  virtual void clipRect(const Rect& r) = 0;
  /// Multiplies the opacity of every fill, stroke, image and text. Default 1.
  virtual void setGlobalAlpha(double alpha) = 0;
  /// Applied to the colours of paints and text (images get only its alpha). Default identity.
  virtual void setColorTransform(const ColorTransform& ct) = 0;
  /// How drawing combines with what is there. Default Normal.
  virtual void setBlendMode(BlendMode mode) = 0;
  /// Default Good.
  virtual void setAntialias(Antialias a) = 0;
  /// How far (in pixels) flattened curves may stray from the true curve. Default 0.1.
  virtual void setTolerance(double pixels) = 0;

  // ---- paths (user space)
  /// Forgets the current path.
  virtual void beginPath() = 0;
  virtual void moveTo(double x, double y) = 0;
  virtual void lineTo(double x, double y) = 0;
  virtual void quadTo(double cx, double cy, double x, double y) = 0;
  virtual void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) = 0;
  virtual void closePath() = 0;
  /// Fills the current path and keeps it, so that a stroke may follow.
  virtual void fill(const Paint& paint, bool evenOdd = false) = 0;
  /// Strokes the current path and keeps it. A width of 0 is a hairline of one pixel.
  virtual void stroke(const StrokeStyle& style) = 0;

  // ---- images and text
  /// Draws `image` with `m` (image pixels -> user space) at `alpha`, bilinear when `smooth`.
  virtual void drawImage(const BitmapData& image, const Matrix& m, double alpha = 1, bool smooth = true) = 0;
  /// Draws one line of text in the bundled font, its baseline starting at (x, baseline).
  virtual void drawText(std::string_view utf8, const TextFormat& format, double x, double baseline) = 0;

  // ---- groups
  /// Starts drawing into an empty layer of the target's size.
  virtual void pushGroup() = 0;
  /// Ends the innermost layer and composites it onto what lies beneath at `alpha` with `mode`.
  virtual void popGroup(double alpha = 1, BlendMode mode = BlendMode::Normal) = 0;

  /// Hands the pixels over: everything drawn so far is in the bitmap's memory, and whatever
  /// was written to that memory directly since the last drawing call is seen from now on.
  virtual void sync() = 0;
};

/// Makes canvases; the backend installs one.
class CanvasFactory {
 public:
  virtual ~CanvasFactory() = default;
  /// A canvas that draws straight into `target`'s pixels. The bitmap must outlive the canvas and
  /// keep its size while the canvas exists.
  [[nodiscard]] virtual std::unique_ptr<Canvas> create(BitmapData& target) = 0;
};

}  // namespace rt
