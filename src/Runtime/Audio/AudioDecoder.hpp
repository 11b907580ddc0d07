#pragma once
// A source of sound frames: interleaved float samples in [-1, 1], mono or stereo, read in
// order from the start, with a seek. The WAV and Ogg Vorbis readers and the resampler are
// decoders; the sound library decodes a short effect through one in full, the streamer
// decodes music through one a little ahead of the mixer.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace rt {

class AudioDecoder {
 public:
  virtual ~AudioDecoder() = default;

  /// Opens a WAV or an Ogg Vorbis file, told apart by its first bytes. On failure returns
  /// null and puts the reason (in words, without the file name) into `error`.
  static std::unique_ptr<AudioDecoder> open(const std::filesystem::path& file, std::string& error);
  /// `source` as heard at `sampleRate`: the source itself when the rates match, else the
  /// source through a Resampler.
  static std::unique_ptr<AudioDecoder> atRate(std::unique_ptr<AudioDecoder> source, int sampleRate);

  [[nodiscard]] virtual int channels() const = 0;             // 1 or 2
  [[nodiscard]] virtual int sampleRate() const = 0;           // frames per second
  [[nodiscard]] virtual std::int64_t frameCount() const = 0;  // length in frames

  /// Reads up to `frames` frames into `out` (frames × channels floats) and returns how many it
  /// read: fewer only at the end of the sound (or when the file can no longer be read).
  virtual int read(float* out, int frames) = 0;
  /// Moves the read position to `frame` (clamped to the length). False if the file cannot.
  virtual bool seek(std::int64_t frame) = 0;
};

}  // namespace rt
