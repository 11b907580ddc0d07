#pragma once
// A vector drawing surface: a recorded list of paths with fills and strokes, replayed by the
// renderer. Sprites and shapes own one; symbols fill it from their path data.
//
//   g.beginFill(0xF4C542);
//   g.drawCircle(0, 0, 20);
//   g.endFill();

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Core/Color.hpp"
#include "Runtime/Core/Matrix.hpp"
#include "Runtime/Core/Rect.hpp"

namespace rt {

class BitmapData;

/// One colour stop of a gradient: position 0..1 along it.
struct GradientStop {
  double offset;
  Rgb color;
  double alpha = 1;
};

/// How a path is filled or stroked.
struct Paint {
  enum class Kind { None, Solid, Linear, Radial, Bitmap };
  Kind kind = Kind::None;
  Rgb color = 0;
  double alpha = 1;
  /// Linear: from (x0, y0) to (x1, y1). Radial: centre (x0, y0), radius r1, focal point (fx, fy).
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r1 = 0, fx = 0, fy = 0;
  std::vector<GradientStop> stops;
  std::shared_ptr<const BitmapData> bitmap;
  Matrix bitmapMatrix;  // bitmap space -> shape space
  bool repeat = false;
  bool smooth = true;

  static Paint solid(Rgb c, double a = 1) {
    Paint p;
    p.kind = Kind::Solid;
    p.color = c;
    p.alpha = a;
    return p;
  }
};

struct StrokeStyle {
  double width = 1;
  Paint paint;
  enum class Cap { Round, Butt, Square } cap = Cap::Round;
  enum class Join { Round, Miter, Bevel } join = Join::Round;
};

/// A path element in shape coordinates.
struct PathCommand {
  enum class Op : std::uint8_t { Move, Line, Quad, Cubic, Close };
  Op op;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;  // control points, then end point
};

/// A filled and/or stroked path: the unit the renderer draws.
struct GraphicsPath {
  std::vector<PathCommand> commands;
  Paint fill;
  std::optional<StrokeStyle> stroke;
  bool evenOdd = false;
};

class Graphics {
 public:
  void clear();
  void beginFill(Rgb color, double alpha = 1);
  void beginPaintFill(Paint paint);
  void beginBitmapFill(std::shared_ptr<const BitmapData> bitmap, const Matrix& m = {}, bool repeat = false,
                       bool smooth = true);
  void lineStyle(double width, Rgb color, double alpha = 1);
  void lineStyle(StrokeStyle style);
  void noLine();
  void endFill();

  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double x, double y);
  void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void closePath();
  void drawRect(double x, double y, double w, double h);
  void drawRoundRect(double x, double y, double w, double h, double radius);
  void drawCircle(double x, double y, double r);
  void drawEllipse(double x, double y, double w, double h);
  /// Appends SVG path data ("M0 0 L10 0 C ..."); returns false (drawing nothing) on a syntax
  /// error, with the position of the fault in `error` when given.
  bool drawSvgPath(std::string_view data, std::string* error = nullptr);

  /// Adds a finished path as it is (the symbol loader builds paths directly).
  void addPath(GraphicsPath path);
  /// Makes the drawing exactly `path`, reusing the storage of the one path drawn before: for
  /// shapes redrawn every frame (the water's surface) without allocating.
  void setSinglePath(const GraphicsPath& path);

  [[nodiscard]] const std::vector<GraphicsPath>& paths() const { return paths_; }
  /// The path still being drawn (no endFill or new style yet), drawn after paths() with the
  /// current fill and line style.
  [[nodiscard]] const std::vector<PathCommand>& pendingCommands() const { return current_.commands; }
  [[nodiscard]] const Paint& pendingFill() const { return fill_; }
  [[nodiscard]] const std::optional<StrokeStyle>& pendingStroke() const { return stroke_; }
  [[nodiscard]] bool empty() const { return paths_.empty() && current_.commands.empty(); }
  /// Bounds of everything drawn, strokes included.
  [[nodiscard]] Rect bounds() const;
  /// Bounds of one path with its stroke (an empty rect for a path without points).
  [[nodiscard]] static Rect pathBounds(const GraphicsPath& path, const std::optional<StrokeStyle>& stroke);
  /// Bumped on every change; the renderer's cache keys on it.
  [[nodiscard]] std::uint64_t version() const { return version_; }

 private:
  void flushCurrent();
  void touch();
  std::vector<GraphicsPath> paths_;
  GraphicsPath spare_;  // storage of a path cleared away, for setSinglePath to reuse
  GraphicsPath current_;
  Paint fill_;
  std::optional<StrokeStyle> stroke_;
  double penX_ = 0, penY_ = 0;
  std::uint64_t version_ = 1;
  mutable Rect bounds_;
  mutable std::uint64_t boundsVersion_ = 0;
};

}  // namespace rt
