#pragma once
// One sound asset, ready for the mixer at the mixer's sample rate. A short effect is held in
// memory, decoded once; a long piece of music is only described here (its file and length)
// and is decoded a little ahead while it plays (SoundStreamer), so minutes of music never sit
// decoded in memory. Immutable once made; shared by the library and every voice playing it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rt {

class AudioDecoder;

class SoundData {
 public:
  /// A sound held in memory: `samples` interleaved, `channels` 1 or 2, at `sampleRate`.
  SoundData(std::string name, int sampleRate, int channels, std::vector<float> samples);
  /// A sound streamed from `file` while it plays: `frames` long once heard at `sampleRate`.
  SoundData(std::string name, int sampleRate, int channels, std::int64_t frames, std::filesystem::path file);

  [[nodiscard]] const std::string& name() const { return name_; }  // the asset's type name
  [[nodiscard]] int sampleRate() const { return sampleRate_; }     // frames per second
  [[nodiscard]] int channels() const { return channels_; }         // 1 or 2
  [[nodiscard]] std::int64_t frames() const { return frames_; }
  [[nodiscard]] double lengthMs() const { return double(frames_) * 1000.0 / sampleRate_; }
  [[nodiscard]] bool isStreamed() const { return !file_.empty(); }
  /// The decoded samples (empty for a streamed sound).
  [[nodiscard]] std::span<const float> samples() const { return samples_; }
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }

  /// A streamed sound's decoder at the sound's rate (the streamer opens one per play, on its
  /// own thread); null with the reason in `error` if the file can no longer be read.
  [[nodiscard]] std::unique_ptr<AudioDecoder> openStream(std::string& error) const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::int64_t frames_;
  std::vector<float> samples_;
  std::filesystem::path file_;
};

}  // namespace rt
