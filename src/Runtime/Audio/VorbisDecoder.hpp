#pragma once
// Reads an Ogg Vorbis file, mono or stereo, a little at a time as it is asked for.

#include "Runtime/Audio/AudioDecoder.hpp"

struct stb_vorbis;

namespace rt {

class VorbisDecoder final : public AudioDecoder {
 public:
  /// Reads the stream headers; null with the reason in `error` if the file will not play.
  static std::unique_ptr<VorbisDecoder> open(const std::filesystem::path& file, std::string& error);
  ~VorbisDecoder() override;

  [[nodiscard]] int channels() const override { return channels_; }
  [[nodiscard]] int sampleRate() const override { return sampleRate_; }
  [[nodiscard]] std::int64_t frameCount() const override { return frames_; }
  int read(float* out, int frames) override;
  bool seek(std::int64_t frame) override;

 private:
  explicit VorbisDecoder(stb_vorbis* v) : v_(v) {}

  stb_vorbis* v_;
  int channels_ = 0;
  int sampleRate_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace rt
