#include "Runtime/Render/BlitQueue.hpp"

#include <algorithm>
#include <climits>

namespace rt {

BlitQueue::BlitQueue(int threads) : threads_(std::max(threads, 1)) {
  if (threads_ == 1) return;
  ops_.reserve(1024);
  start_ = std::make_unique<std::barrier<>>(threads_);
  done_ = std::make_unique<std::barrier<>>(threads_);
  for (int band = 1; band < threads_; ++band)
    workers_.emplace_back([this, band] {
      for (;;) {
        start_->arrive_and_wait();
        if (stopping_) return;
        drawBand(band);
        done_->arrive_and_wait();
      }
    });
}

BlitQueue::~BlitQueue() {
  if (workers_.empty()) return;
  stopping_ = true;
  start_->arrive_and_wait();
  for (std::thread& t : workers_) t.join();
}

void BlitQueue::blit(BitmapData& target, const BitmapData& source, const Matrix& m, const BlitStyle& style,
                     const PixelRect& clip, const RowSpans* spans) {
  if (threads_ == 1) return Blitter::draw(target, source, m, style, &clip, spans);
  ops_.push_back({&target, &source, spans, m, style, clip, 0});
  rows_ = std::max(rows_, target.height());
}

void BlitQueue::fill(BitmapData& target, const PixelRect& area, std::uint32_t premultipliedArgb) {
  if (threads_ == 1) return Blitter::fill(target, area, premultipliedArgb);
  ops_.push_back({&target, nullptr, nullptr, {}, {}, area, premultipliedArgb});
  rows_ = std::max(rows_, target.height());
}

void BlitQueue::drawBand(int band) const {
  const PixelRect rows{INT_MIN / 2, int(std::int64_t(rows_) * band / threads_), INT_MAX / 2,
                       int(std::int64_t(rows_) * (band + 1) / threads_)};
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
  start_->arrive_and_wait();
  drawBand(0);
  done_->arrive_and_wait();
  ops_.clear();
  rows_ = 0;
}

}  // namespace rt
