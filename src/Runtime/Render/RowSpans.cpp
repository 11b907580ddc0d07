#include "Runtime/Render/RowSpans.hpp"

namespace rt {

void RowSpans::measure(const BitmapData& b) {
  width_ = b.width();
  rows_.resize(std::size_t(b.height()));
  for (int y = 0; y < b.height(); ++y) {
    const std::uint32_t* p = b.pixels() + std::size_t(y) * std::size_t(width_);
    RowSpan& r = rows_[std::size_t(y)];
    r = {};
    int x = 0;
    while (x < width_ && p[x] == 0) ++x;
    if (x == width_) continue;
    int end = width_;
    while (p[end - 1] == 0) --end;
    r.begin = x;
    r.end = end;
    // The longest opaque run: rows of a sprite are clear, soft, solid, soft, clear.
    for (int run = x; x < end; ++x) {
      if (p[x] < 0xFF000000u) {
        run = x + 1;
      } else if (x + 1 - run > r.solidEnd - r.solidBegin) {
        r.solidBegin = run;
        r.solidEnd = x + 1;
      }
    }
  }
}

}  // namespace rt
