#include "Runtime/Render/BlitQueue.hpp"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <mutex>

namespace rt {

// Meets the bands at the start and the end of a flush. Waiting threads sleep at once instead
// of spinning first: between frames (25 ms) a spinning worker only burns the processor, and a
// wake-up costs microseconds against a band's milliseconds.
class BlitQueue::Barrier {
 public:
  explicit Barrier(int threads) : threads_(threads) {}
  void arriveAndWait() {
    std::unique_lock lock(mutex_);
    const std::uint64_t round = round_;
    if (++arrived_ == threads_) {
      arrived_ = 0;
      ++round_;
      lock.unlock();
      woken_.notify_all();
      return;
    }
    woken_.wait(lock, [&] { return round_ != round; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  const int threads_;
  int arrived_ = 0;
  std::uint64_t round_ = 0;
};

BlitQueue::BlitQueue(int threads) : threads_(std::max(threads, 1)) {
  if (threads_ == 1) return;
  ops_.reserve(1024);
  start_ = std::make_unique<Barrier>(threads_);
  done_ = std::make_unique<Barrier>(threads_);
  for (int band = 1; band < threads_; ++band)
    workers_.emplace_back([this, band] {
      for (;;) {
        start_->arriveAndWait();
        if (stopping_) return;
        drawRows(bandRows(band));
        done_->arriveAndWait();
      }
    });
}

BlitQueue::~BlitQueue() {
  if (workers_.empty()) return;
  stopping_ = true;
  start_->arriveAndWait();
  for (std::thread& t : workers_) t.join();
}

void BlitQueue::blit(BitmapData& target, const BitmapData& source, const Matrix& m, const BlitStyle& style,
                     const PixelRect& clip, const RowSpans* spans) {
  if (threads_ == 1) return Blitter::draw(target, source, m, style, &clip, spans);
  ops_.push_back({&target, &source, spans, m, style, clip, 0});
  rows_ = std::max(rows_, target.height());
  queued(PixelRect::covering(m.applyToRect({0, 0, double(source.width()), double(source.height())}))
             .intersected(clip)
             .intersected(PixelRect::of(target)));
}

void BlitQueue::fill(BitmapData& target, const PixelRect& area, std::uint32_t premultipliedArgb) {
  if (threads_ == 1) return Blitter::fill(target, area, premultipliedArgb);
  ops_.push_back({&target, nullptr, nullptr, {}, {}, area, premultipliedArgb});
  rows_ = std::max(rows_, target.height());
  queued(area.intersected(PixelRect::of(target)));
}

void BlitQueue::queued(const PixelRect& touched) {
  if (!touched.isEmpty()) pixels_ += std::int64_t(touched.width()) * touched.height();
}

PixelRect BlitQueue::bandRows(int band) const {
  return {INT_MIN / 2, int(std::int64_t(rows_) * band / threads_), INT_MAX / 2,
          int(std::int64_t(rows_) * (band + 1) / threads_)};
}

void BlitQueue::drawRows(const PixelRect& rows) const {
  for (const Op& op : ops_) {
    const PixelRect clip = op.clip.intersected(rows);
    if (clip.isEmpty()) continue;
    if (op.source)
      Blitter::draw(*op.target, *op.source, op.m, op.style, &clip, op.spans);
    else
      Blitter::fill(*op.target, clip, op.value);
  }
}

void BlitQueue::flush() {
  if (ops_.empty()) return;
  // The barriers order memory: what the walk queued is seen by every worker, and what the
  // workers drew is seen here afterwards.
  if (pixels_ < InlinePixels) {
    drawRows({INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2});
  } else {
    start_->arriveAndWait();
    drawRows(bandRows(0));
    done_->arriveAndWait();
  }
  ops_.clear();
  rows_ = 0;
  pixels_ = 0;
}

}  // namespace rt
