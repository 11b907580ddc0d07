#pragma once
// Pixels: premultiplied ARGB32, row-major, stride = width (the layout cairo and our blitter use).

#include <cstdint>
#include <functional>
#include <vector>

#include "Runtime/Core/Color.hpp"
#include "Runtime/Core/Matrix.hpp"

namespace rt {

class DisplayObject;

class BitmapData {
 public:
  BitmapData() = default;
  /// A bitmap of at least 1 x 1 pixels filled with `argb` (not premultiplied; 0 = transparent).
  BitmapData(int width, int height, std::uint32_t argb = 0);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] std::uint32_t* pixels() { return pixels_.data(); }
  [[nodiscard]] const std::uint32_t* pixels() const { return pixels_.data(); }
  /// Premultiplied ARGB of one pixel; (0, 0) outside.
  [[nodiscard]] std::uint32_t getPixel32(int x, int y) const;
  void setPixel32(int x, int y, std::uint32_t premultipliedArgb);
  void fill(std::uint32_t argb);
  void resize(int width, int height);
  /// Draws a display object into this bitmap with `m` (object space -> bitmap pixels) on top of
  /// what is there. Needs a renderer installed (`setDrawHandler`); without one it draws nothing.
  void draw(const DisplayObject& source, const Matrix& m = {});

  using DrawHandler = std::function<void(BitmapData&, const DisplayObject&, const Matrix&)>;
  /// Installed by the renderer at start-up so that the display tree can capture into bitmaps.
  static void setDrawHandler(DrawHandler h);

  /// Bumped whenever the pixels change through this class's operations; callers that write
  /// `pixels()` directly call `touch()`.
  [[nodiscard]] std::uint64_t version() const { return version_; }
  void touch() { ++version_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace rt
