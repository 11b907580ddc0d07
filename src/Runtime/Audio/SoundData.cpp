/*
 * Builds a sound either from decoded samples or from a file and its length, and opens a new
 * decoder on request for the streamed kind.
 */
#include "Runtime/Audio/SoundData.hpp"

#include "Runtime/Audio/AudioDecoder.hpp"

namespace rt {

// Members initialise in declaration order, so frames_ reads the size before samples is moved away:
// 6 floats in stereo are 3 frames.
SoundData::SoundData(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(std::int64_t(samples.size()) / channels),
      samples_(std::move(samples)) {}

SoundData::SoundData(std::string name, int sampleRate, int channels, std::int64_t frames, std::filesystem::path file)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(frames), file_(std::move(file)) {}

std::unique_ptr<AudioDecoder> SoundData::openStream(std::string& error) const {
  auto decoder = AudioDecoder::open(file_, error);
  if (decoder && decoder->channels() != channels_) {
    error = "the file changed since it was first read";
    return nullptr;
  }
  return AudioDecoder::atRate(std::move(decoder), sampleRate_);
}

}  // namespace rt
