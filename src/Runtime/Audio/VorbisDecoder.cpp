/*
 * Wraps stb_vorbis behind the decoder interface: open reads the headers and turns away anything
 * but mono or stereo, read pulls interleaved floats and seek jumps to a frame. The one stb handle
 * carries the position, so a read continues where the previous read or seek ended.
 */
#include "Runtime/Audio/VorbisDecoder.hpp"

#include <algorithm>

// The decoder itself comes from the Debian stb package and is compiled into this file only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace rt {
namespace {

const char* describe(int error) {
  switch (error) {
    case VORBIS_outofmem: return "out of memory while reading the stream headers";
    case VORBIS_feature_not_supported: return "uses a Vorbis feature we do not decode (floor 0)";
    case VORBIS_too_many_channels: return "too many channels";
    case VORBIS_file_open_failure: return "cannot open";
    case VORBIS_unexpected_eof: return "the file ends early (truncated?)";
    case VORBIS_invalid_setup:
    case VORBIS_invalid_stream: return "the Vorbis stream is corrupt";
    case VORBIS_missing_capture_pattern: return "not an Ogg file";
    case VORBIS_ogg_skeleton_not_supported: return "an Ogg file with a skeleton stream, which we do not read";
    default: return "the Ogg stream is corrupt";
  }
}

}  // namespace

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(const std::filesystem::path& file, std::string& error) {
  int code = 0;
  stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &code, nullptr);
  if (!v) {
    error = describe(code);
    return nullptr;
  }
  // From here the decoder owns the handle, so the early return below closes it through the
  // destructor.
  auto d = std::unique_ptr<VorbisDecoder>(new VorbisDecoder(v));
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels != 1 && info.channels != 2) {
    error = std::to_string(info.channels) + " channels: only mono and stereo play";
    return nullptr;
  }
  d->channels_ = info.channels;
  d->sampleRate_ = int(info.sample_rate);
  d->frames_ = stb_vorbis_stream_length_in_samples(v);
  return d;
}

VorbisDecoder::~VorbisDecoder() { stb_vorbis_close(v_); }

int VorbisDecoder::read(float* out, int frames) {
  int done = 0;
  while (done < frames) {
    // stb takes the room in floats but returns frames: with 2 channels and 100 frames wanted it is
    // offered 200 floats, and if it returns 64 the next pass asks for the remaining 36.
    const int n = stb_vorbis_get_samples_float_interleaved(v_, channels_, out + std::size_t(done) * channels_,
                                                           (frames - done) * channels_);
    if (n <= 0) break;
    done += n;
  }
  return done;
}

bool VorbisDecoder::seek(std::int64_t frame) {
  // The clamp comes before the narrowing to unsigned, where a negative frame would wrap round to a
  // huge one.
  return stb_vorbis_seek(v_, unsigned(std::clamp<std::int64_t>(frame, 0, frames_))) != 0;
}

}  // namespace rt
