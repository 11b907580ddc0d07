#pragma once
// Where each row of a bitmap has anything to draw, measured once when the bitmap is made (a
// cached raster never changes afterwards): the run that holds every non-clear pixel, and the
// longest run of wholly opaque pixels inside it. A blit at a whole-pixel offset then skips the
// clear ends without looking at them and copies the opaque run, blending only what is between.
//
//   RowSpans spans;
//   spans.measure(raster);
//   Blitter::draw(frame, raster, Matrix::translation(40, 12), {}, nullptr, &spans);

#include <cstdint>
#include <vector>

#include "Runtime/Display/BitmapData.hpp"

namespace rt {

/// One row: [begin, end) holds every non-clear pixel (empty when begin >= end); [solidBegin,
/// solidEnd) is its longest run of opaque pixels (empty when none), inside [begin, end).
struct RowSpan {
  std::int32_t begin = 0, end = 0;
  std::int32_t solidBegin = 0, solidEnd = 0;
  constexpr bool operator==(const RowSpan&) const = default;
};

class RowSpans {
 public:
  /// Measures every row of `b` (keeps its memory: measuring again allocates only to grow).
  void measure(const BitmapData& b);
  /// Forgets the rows, as for a bitmap that was never measured.
  void clear() { rows_.clear(), width_ = 0; }

  /// True when these are the rows of a bitmap of `b`'s size.
  [[nodiscard]] bool fits(const BitmapData& b) const {
    return width_ == b.width() && rows_.size() == std::size_t(b.height()) && !rows_.empty();
  }
  [[nodiscard]] const RowSpan& row(int y) const { return rows_[std::size_t(y)]; }

 private:
  std::vector<RowSpan> rows_;
  int width_ = 0;
};

}  // namespace rt
