/*
 * Stores and edits a pixel buffer whose colours are premultiplied by alpha, and counts changes in
 * a version number. Drawing display objects is delegated to one handler shared by all bitmaps,
 * which keeps this code independent of the renderer.
 */
#include "Runtime/Display/BitmapData.hpp"

#include <algorithm>

#include "Runtime/Display/Bitmap.hpp"

namespace rt {

namespace {
BitmapData::DrawHandler& drawHandler() {
  static BitmapData::DrawHandler h;
  return h;
}

std::uint32_t premultiply(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  // Adding 127 rounds to nearest: channel 3 at alpha 128 gives (384 + 127) / 255 = 2, where plain
  // division would give 1.
  auto ch = [&](int shift) { return ((((argb >> shift) & 255) * a + 127) / 255) << shift; };
  return (a << 24) | ch(16) | ch(8) | ch(0);
}
}  // namespace

BitmapData::BitmapData(int width, int height, std::uint32_t argb)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(std::size_t(width_) * std::size_t(height_), premultiply(argb)) {}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Stored as given: the caller premultiplies here, while fill() and the constructor do it
  // themselves.
  pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = argb;
  touch();
}

void BitmapData::fill(std::uint32_t argb) {
  std::fill(pixels_.begin(), pixels_.end(), premultiply(argb));
  touch();
}

void BitmapData::resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  // The old picture is not kept; every pixel becomes transparent.
  pixels_.assign(std::size_t(width_) * std::size_t(height_), 0);
  touch();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& m) {
  if (drawHandler()) drawHandler()(*this, source, m);
  touch();
}

void BitmapData::setDrawHandler(DrawHandler h) { drawHandler() = std::move(h); }

Rect Bitmap::localBounds() const {
  if (!data_) return {};
  return {0, 0, double(data_->width()), double(data_->height())};
}

}  // namespace rt
