#pragma once
// Blits and fills gathered during one walk of the display tree and then drawn in horizontal
// bands on worker threads, each band running every queued operation, in order, clipped to its
// rows. Blits only ever write the rows they are clipped to, so the bands never meet, and the
// picture is the same as drawing the queue in order on one thread. The game itself stays on one
// thread: flush() returns when every band is done.
//
// With one thread nothing is queued: each operation is drawn at once. A flush with little to
// draw (a few small sprites between two vector shapes, the menu at rest) is drawn on the
// caller's thread alone: waking the bands would cost more processor time than it saves.

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "Runtime/Render/Blitter.hpp"

namespace rt {

class BlitQueue {
 public:
  /// `threads` bands (at least 1); the caller's thread draws one of them.
  explicit BlitQueue(int threads = 1);
  ~BlitQueue();
  BlitQueue(const BlitQueue&) = delete;
  BlitQueue& operator=(const BlitQueue&) = delete;

  [[nodiscard]] int threads() const { return threads_; }

  /// As Blitter::draw. Source and target must stay as they are until flush().
  void blit(BitmapData& target, const BitmapData& source, const Matrix& m, const BlitStyle& style,
            const PixelRect& clip, const RowSpans* spans = nullptr);
  /// As Blitter::fill.
  void fill(BitmapData& target, const PixelRect& area, std::uint32_t premultipliedArgb);
  /// Draws everything queued; returns when it is all in the targets.
  void flush();
  [[nodiscard]] bool empty() const { return ops_.empty(); }

 private:
  struct Op {
    BitmapData* target;
    const BitmapData* source;  // null: a fill
    const RowSpans* spans;
    Matrix m;
    BlitStyle style;
    PixelRect clip;
    std::uint32_t value;
  };
  /// Below this many pixels touched, a flush does not wake the bands.
  static constexpr std::int64_t InlinePixels = 1 << 16;

  [[nodiscard]] PixelRect bandRows(int band) const;
  void drawRows(const PixelRect& rows) const;
  void queued(const PixelRect& touched);
  class Barrier;

  int threads_;
  std::vector<Op> ops_;
  int rows_ = 0;             // height of the tallest target queued
  std::int64_t pixels_ = 0;  // pixels the queued operations may touch
  bool stopping_ = false;
  std::unique_ptr<Barrier> start_, done_;
  std::vector<std::thread> workers_;
};

}  // namespace rt
