#pragma once
// Plays a decoder at another sample rate: a 22050 Hz effect on a 44100 Hz mixer keeps its
// pitch and length. Each output frame is a cubic (Catmull-Rom) interpolation of the four
// source frames around its exact position, found with integer arithmetic so that a long
// stream never drifts.

#include <vector>

#include "Runtime/Audio/AudioDecoder.hpp"

namespace rt {

class Resampler final : public AudioDecoder {
 public:
  Resampler(std::unique_ptr<AudioDecoder> source, int sampleRate);

  [[nodiscard]] int channels() const override { return channels_; }
  [[nodiscard]] int sampleRate() const override { return rate_; }
  [[nodiscard]] std::int64_t frameCount() const override { return frames_; }
  int read(float* out, int frames) override;
  bool seek(std::int64_t frame) override;

 private:
  /// Makes source frames up to `last` available (as far as the source goes).
  void fill(std::int64_t last);
  [[nodiscard]] const float* frame(std::int64_t index) const;

  std::unique_ptr<AudioDecoder> source_;
  int channels_;
  int rate_;
  std::int64_t frames_;        // output length, in output frames
  std::int64_t next_ = 0;      // next output frame
  std::vector<float> window_;  // source frames [windowStart_, windowStart_ + windowFrames_)
  std::int64_t windowStart_ = 0;
  int windowFrames_ = 0;
  bool sourceEnded_ = false;
};

}  // namespace rt
