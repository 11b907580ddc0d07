#pragma once
// Writes a finished sound in the form the runtime reads: WAV with 16-bit samples (effects;
// lightly dithered), or Ogg Vorbis (music), encoded in-process.

#include <filesystem>

#include "Render.hpp"

namespace soundgen {

/// Writes `b` to `file` (through a temporary beside it, renamed into place). Throws
/// std::runtime_error if the file cannot be written.
void writeWav(const std::filesystem::path& file, const Buffer& b);
/// `quality` is the encoder's variable-rate quality, -0.1 .. 1 (0.4: about 128 kbit/s stereo).
void writeOgg(const std::filesystem::path& file, const Buffer& b, float quality);

}  // namespace soundgen
