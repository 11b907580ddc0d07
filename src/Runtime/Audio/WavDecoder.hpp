#pragma once
// Reads a RIFF/WAVE file: 16-bit integer or 32-bit float samples, mono or stereo, any rate.
// Only the header is read at open; samples are read from the file as they are asked for, so
// the same reader serves a whole decode and a stream.

#include <cstdio>
#include <memory>
#include <vector>

#include "Runtime/Audio/AudioDecoder.hpp"

namespace rt {

class WavDecoder final : public AudioDecoder {
 public:
  enum class Encoding { Int16, Float32 };

  /// Parses the header; null with the reason in `error` if the file is not a WAV we can play.
  static std::unique_ptr<WavDecoder> open(const std::filesystem::path& file, std::string& error);
  ~WavDecoder() override;

  [[nodiscard]] int channels() const override { return channels_; }
  [[nodiscard]] int sampleRate() const override { return sampleRate_; }
  [[nodiscard]] std::int64_t frameCount() const override { return frames_; }
  [[nodiscard]] Encoding encoding() const { return encoding_; }
  int read(float* out, int frames) override;
  bool seek(std::int64_t frame) override;

 private:
  WavDecoder() = default;

  std::FILE* file_ = nullptr;
  int channels_ = 0;
  int sampleRate_ = 0;
  Encoding encoding_ = Encoding::Int16;
  std::int64_t frames_ = 0;
  std::int64_t dataOffset_ = 0;       // bytes from the file start to the first sample
  std::int64_t position_ = 0;         // next frame to read
  std::vector<unsigned char> bytes_;  // raw samples of one read
};

}  // namespace rt
