/*
 * Serves sounds by name from a map that remembers failures as null entries, so each name goes
 * through load once until forgetMissing drops the nulls. load checks the name, finds a file and
 * opens a decoder at the library's rate, then either records the length for streaming or decodes
 * everything at once.
 */
#include "Runtime/Audio/SoundLibrary.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

#include "Runtime/Audio/AudioDecoder.hpp"
#include "Runtime/Core/Log.hpp"

namespace rt {
namespace {

// Type names are identifiers; anything else (a path, "..") never reaches the disk.
bool isTypeName(std::string_view name) {
  // The empty name needs its own test, since all_of is true for an empty range.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

SoundLibrary::SoundLibrary(std::filesystem::path directory, int sampleRate, double streamAboveMs)
    : directory_(std::move(directory)), sampleRate_(sampleRate), streamAboveMs_(streamAboveMs) {}

std::shared_ptr<const SoundData> SoundLibrary::get(std::string_view typeName) {
  if (auto it = sounds_.find(typeName); it != sounds_.end()) return it->second;
  std::string name(typeName);
  auto sound = load(name);
  // Null is stored too, which keeps a missing sound from searching the disk and logging again at
  // every request.
  sounds_.emplace(std::move(name), sound);
  return sound;
}

void SoundLibrary::forgetMissing() {
  std::erase_if(sounds_, [](const auto& entry) { return entry.second == nullptr; });
}

std::shared_ptr<const SoundData> SoundLibrary::load(const std::string& typeName) const {
  if (!isTypeName(typeName)) {
    log::warn("sound '{}': not a sound type name", typeName);
    return nullptr;
  }
  std::filesystem::path file;
  std::error_code ec;
  // The order decides: where both files exist, the .wav is taken.
  for (const char* ext : {".wav", ".ogg"}) {
    auto candidate = directory_ / (typeName + ext);
    // With the error code, a failing file query counts as no file instead of throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) {
      file = std::move(candidate);
      break;
    }
  }
  if (file.empty()) {
    log::warn("sound '{}': no file {}.wav or {}.ogg in {}", typeName, typeName, typeName, directory_.string());
    return nullptr;
  }

  std::string error;
  auto decoder = AudioDecoder::atRate(AudioDecoder::open(file, error), sampleRate_);
  if (!decoder) {
    log::warn("sound '{}': {}: {}", typeName, file.string(), error);
    return nullptr;
  }
  const int channels = decoder->channels();
  const std::int64_t frames = decoder->frameCount();
  // The comparison is strict: at 44100 Hz and the default 10000 ms, 441000 frames are still
  // decoded into memory and 441001 are streamed.
  if (double(frames) * 1000.0 / sampleRate_ > streamAboveMs_)
    return std::make_shared<const SoundData>(typeName, sampleRate_, channels, frames, file);

  std::vector<float> samples(std::size_t(frames) * channels);
  const int got = decoder->read(samples.data(), int(frames));
  if (got < frames) {
    log::warn("sound '{}': {}: ends after {} of {} frames; playing what is there", typeName, file.string(), got,
              frames);
    // SoundData derives its length from the vector size, so the unfilled zeros must go, or they
    // would play as silence at the end.
    samples.resize(std::size_t(got) * channels);
  }
  return std::make_shared<const SoundData>(typeName, sampleRate_, channels, std::move(samples));
}

}  // namespace rt
