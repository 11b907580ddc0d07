#include "Runtime/Render/BlitQueue.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Render/RowSpans.hpp"

namespace {

using rt::BitmapData;
using rt::BlitQueue;
using rt::Matrix;
using rt::PixelRect;

// A soft-edged sprite, so that blending, not only copying, crosses the bands' seams.
BitmapData sprite(int w, int h) {
  BitmapData b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t a = std::uint32_t((x * 255) / (w - 1));
      b.setPixel32(x, y, (a << 24) | ((a * 3 / 4) << 16) | ((a / 2) << 8) | (a / 4));  // premultiplied
    }
  return b;
}

// Draws `count` turned and upright sprites plus a fill through a queue of `threads` bands and
// returns the picture.
BitmapData draw(int threads, int count, const BitmapData& source, const rt::RowSpans& rows) {
  BitmapData target(320, 240, 0xFF204060u);
  BlitQueue queue(threads);
  const PixelRect all = PixelRect::of(target);
  queue.fill(target, {10, 10, 60, 50}, 0xFF808080u);
  for (int i = 0; i < count; ++i) {
    rt::BlitStyle style;
    style.filter = i % 2 ? rt::Filter::Bilinear : rt::Filter::Nearest;
    style.alpha = 0.5 + 0.5 * (i % 3) / 2;
    const Matrix m = i % 4 == 0 ? Matrix::translation(7 * i % 280, 5 * i % 200)
                                : Matrix::fromTransform(11 * i % 290, 13 * i % 210, 1.5, 1.5, 17.0 * i);
    queue.blit(target, source, m, style, all, i % 4 == 0 ? &rows : nullptr);
  }
  queue.flush();
  return target;
}

TEST(BlitQueue, BandsAndTheCallersThreadAloneDrawTheSamePicture) {
  const BitmapData source = sprite(48, 32);
  rt::RowSpans rows;
  rows.measure(source);
  // A handful of sprites stays under the size that wakes the bands; a hundred goes over it.
  for (int count : {3, 100}) {
    const BitmapData one = draw(1, count, source, rows);
    for (int threads : {2, 4}) {
      const BitmapData many = draw(threads, count, source, rows);
      int differing = 0;
      for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) differing += one.getPixel32(x, y) != many.getPixel32(x, y);
      EXPECT_EQ(differing, 0) << count << " sprites, " << threads << " threads";
    }
  }
}

}  // namespace
