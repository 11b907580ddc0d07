/*
 * Produces output frames on demand from a sliding window of source frames: read works out each
 * source position, fill slides and tops up the window, and frame looks up one entry in it.
 * Positions only move forward until seek empties the window and repositions the source.
 */
#include "Runtime/Audio/Resampler.hpp"

#include <algorithm>
#include <cstring>

namespace rt {
namespace {
constexpr int kWindowFrames = 4096;
}

// The length rounds up so that a last partial step still gets its frame: 3 frames at 44100 Hz
// become 2 at 22050 Hz. source_ is declared first, so it is already set when the other members
// query it.
Resampler::Resampler(std::unique_ptr<AudioDecoder> source, int sampleRate)
    : source_(std::move(source)),
      channels_(source_->channels()),
      rate_(sampleRate),
      frames_((source_->frameCount() * sampleRate + source_->sampleRate() - 1) / source_->sampleRate()),
      window_(std::size_t(kWindowFrames) * channels_) {}

void Resampler::fill(std::int64_t last) {
  while (!sourceEnded_ && last >= windowStart_ + windowFrames_) {
    if (windowFrames_ == kWindowFrames) {
      // Keep the three frames before the one asked for: the interpolation looks back one frame
      // and the caller may still need its neighbours.
      const int keep = int(std::clamp<std::int64_t>(windowStart_ + windowFrames_ - (last - 3), 0, windowFrames_));
      // With frames 0 to 4095 held and last = 4096, keep is 3: frames 4093 to 4095 move to the
      // front and windowStart_ becomes 4093.
      std::memmove(window_.data(), window_.data() + std::size_t(windowFrames_ - keep) * channels_,
                   std::size_t(keep) * channels_ * sizeof(float));
      windowStart_ += windowFrames_ - keep;
      windowFrames_ = keep;
    }
    const int want = kWindowFrames - windowFrames_;
    const int got = source_->read(window_.data() + std::size_t(windowFrames_) * channels_, want);
    windowFrames_ += got;
    // A short read counts as the end of the source; without the flag the loop would keep asking
    // for a frame that never comes.
    if (got < want) sourceEnded_ = true;
  }
}

// Needs a window of at least one frame, or the upper bound of the clamp falls below the lower;
// read checks this before calling.
const float* Resampler::frame(std::int64_t index) const {
  // Before the start the first frame repeats, past the end the last one: no edge is invented.
  index = std::clamp<std::int64_t>(index, windowStart_, windowStart_ + windowFrames_ - 1);
  return window_.data() + std::size_t(index - windowStart_) * channels_;
}

int Resampler::read(float* out, int frames) {
  const std::int64_t srcRate = source_->sampleRate();
  int done = 0;
  for (; done < frames && next_ < frames_; ++done, ++next_) {
    // From 22050 to 44100 Hz, output frame 3 gives pos 66150, so i = 1 and t = 0.5: halfway
    // between source frames 1 and 2.
    const std::int64_t pos = next_ * srcRate;
    const std::int64_t i = pos / rate_;
    const float t = float(pos % rate_) / float(rate_);
    fill(i + 2);
    if (windowFrames_ == 0 || i >= windowStart_ + windowFrames_) break;  // the source ended early
    const float* p0 = frame(i - 1);
    const float* p1 = frame(i);
    const float* p2 = frame(i + 1);
    const float* p3 = frame(i + 2);
    for (int c = 0; c < channels_; ++c) {
      const float a = p0[c], b = p1[c], d = p2[c], e = p3[c];
      // At t = 0 this is exactly b and towards t = 1 it approaches d, so the curve passes through
      // the source frames.
      out[std::size_t(done) * channels_ + c] =
          b + 0.5f * t * (d - a + t * (2.0f * a - 5.0f * b + 4.0f * d - e + t * (3.0f * (b - d) + e - a)));
    }
  }
  return done;
}

bool Resampler::seek(std::int64_t frame) {
  next_ = std::clamp<std::int64_t>(frame, 0, frames_);
  // One frame early, because the interpolation looks back one: output frame 10 at twice the source
  // rate sits on source frame 5, so reading restarts at 4.
  const std::int64_t first = std::max<std::int64_t>(next_ * source_->sampleRate() / rate_ - 1, 0);
  windowStart_ = first;
  windowFrames_ = 0;
  sourceEnded_ = false;
  return source_->seek(first);
}

}  // namespace rt
