/*
 * Picks a decoder by the first four bytes of a file, not by its extension, and wraps it in a
 * resampler where the rate differs. The file is closed again before the chosen decoder opens it by
 * path.
 */
#include "Runtime/Audio/AudioDecoder.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Runtime/Audio/Resampler.hpp"
#include "Runtime/Audio/VorbisDecoder.hpp"
#include "Runtime/Audio/WavDecoder.hpp"

namespace rt {

std::unique_ptr<AudioDecoder> AudioDecoder::open(const std::filesystem::path& file, std::string& error) {
  char magic[4] = {};
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    const std::size_t got = std::fread(magic, 1, 4, f);
    std::fclose(f);
    if (got < 4) {
      error = "too short to be a sound file";
      return nullptr;
    }
  } else {
    error = std::string("cannot open: ") + std::strerror(errno);
    return nullptr;
  }
  if (std::memcmp(magic, "RIFF", 4) == 0) return WavDecoder::open(file, error);
  if (std::memcmp(magic, "OggS", 4) == 0) return VorbisDecoder::open(file, error);
  error = "neither a WAV nor an Ogg file";
  return nullptr;
}

std::unique_ptr<AudioDecoder> AudioDecoder::atRate(std::unique_ptr<AudioDecoder> source, int sampleRate) {
  // A null source passes straight through, so the result of a failed open can be handed on and
  // checked once afterwards.
  if (!source || source->sampleRate() == sampleRate) return source;
  return std::make_unique<Resampler>(std::move(source), sampleRate);
}

}  // namespace rt
