#pragma once
// A Canvas drawn by cairo straight into a BitmapData's pixels (cairo's ARGB32 is our layout:
// premultiplied, native-endian 32-bit words, stride = width * 4). Text comes from the bundled
// font set.

#include <string>
#include <vector>

#include <cairo.h>

#include "Runtime/Render/Canvas.hpp"

namespace rt::cairo {

class FontSet;

class CairoCanvas final : public Canvas {
 public:
  /// `target` and `fonts` must outlive the canvas; the target keeps its size meanwhile.
  CairoCanvas(BitmapData& target, const FontSet& fonts);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  void save() override;
  void restore() override;
  void setTransform(const Matrix& m) override;
  void clipRect(const Rect& r) override;
  void setGlobalAlpha(double alpha) override { state_.alpha = alpha; }
  void setColorTransform(const ColorTransform& ct) override { state_.color = ct; }
  void setBlendMode(BlendMode mode) override;
  void setAntialias(Antialias a) override;
  void setTolerance(double pixels) override;

  void beginPath() override;
  void moveTo(double x, double y) override;
  void lineTo(double x, double y) override;
  void quadTo(double cx, double cy, double x, double y) override;
  void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override;
  void closePath() override;
  void fill(const Paint& paint, bool evenOdd) override;
  void stroke(const StrokeStyle& style) override;

  void drawImage(const BitmapData& image, const Matrix& m, double alpha, bool smooth) override;
  void drawText(std::string_view utf8, const TextFormat& format, double x, double baseline) override;

  void pushGroup() override;
  void popGroup(double alpha, BlendMode mode) override;
  void sync() override;

 private:
  struct State {
    ColorTransform color;
    double alpha = 1;
  };
  void setSource(const Paint& paint);
  void setColor(Rgb rgb, double alpha);

  const FontSet& fonts_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  State state_;
  std::vector<State> saved_;
  std::vector<cairo_glyph_t> glyphs_;  // reused by drawText
};

/// Makes CairoCanvas objects with the given font set.
class CairoCanvasFactory final : public CanvasFactory {
 public:
  explicit CairoCanvasFactory(const FontSet& fonts) : fonts_(fonts) {}
  [[nodiscard]] std::unique_ptr<Canvas> create(BitmapData& target) override {
    return std::make_unique<CairoCanvas>(target, fonts_);
  }

 private:
  const FontSet& fonts_;
};

}  // namespace rt::cairo
