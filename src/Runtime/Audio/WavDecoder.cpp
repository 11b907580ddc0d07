/*
 * Walks the chunks of a WAV file at open to find the format and the sample data, checks that it
 * can convert the samples, then hands them out as interleaved floats. open leaves the file at the
 * first sample. After that, read and seek work on the same file position and the frame counter
 * position_, which have to move together.
 */
#include "Runtime/Audio/WavDecoder.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace rt {
namespace {

static_assert(std::endian::native == std::endian::little, "WAV samples are read in place as little-endian");

// The top byte is widened to unsigned before its shift, since a byte of 128 or more shifted by 24
// does not fit a signed int.
std::uint32_t u32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t u16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagExtensible = 0xFFFE;  // the real tag is the first two bytes of its sub-format
constexpr int kMaxRate = 384000;
constexpr int kReadFrames = 4096;  // frames per file read, so a stream's scratch stays small

// Closes the file on each early return of open; release hands it to the decoder once the header
// has passed.
struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::unique_ptr<WavDecoder> WavDecoder::open(const std::filesystem::path& file, std::string& error) {
  std::unique_ptr<std::FILE, Closer> f(std::fopen(file.c_str(), "rb"));
  if (!f) {
    error = fmt::format("cannot open: {}", std::strerror(errno));
    return nullptr;
  }
  std::fseek(f.get(), 0, SEEK_END);
  const std::int64_t fileSize = ::ftello(f.get());
  std::fseek(f.get(), 0, SEEK_SET);

  unsigned char riff[12];
  if (std::fread(riff, 1, 12, f.get()) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }

  unsigned char fmtChunk[40] = {};
  std::uint32_t fmtSize = 0;
  std::int64_t dataOffset = -1, dataSize = 0;
  std::int64_t at = 12;
  unsigned char head[8];
  // Ends once both chunks are found, in either order, or when fewer than the eight bytes of a
  // chunk header are left.
  while ((fmtSize == 0 || dataOffset < 0) && at + 8 <= fileSize) {
    ::fseeko(f.get(), off_t(at), SEEK_SET);
    if (std::fread(head, 1, 8, f.get()) != 8) break;
    const std::int64_t size = u32(head + 4);
    const std::int64_t body = at + 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (size < 16) {
        error = fmt::format("'fmt ' chunk is {} bytes, too short", size);
        return nullptr;
      }
      // A longer format chunk is cut to the buffer and a 16-byte one leaves the rest zero; the
      // step to the next chunk still uses the full size.
      fmtSize = std::uint32_t(std::min<std::int64_t>(size, sizeof fmtChunk));
      if (std::fread(fmtChunk, 1, fmtSize, f.get()) != fmtSize) {
        error = "'fmt ' chunk runs past the end of the file";
        return nullptr;
      }
    } else if (std::memcmp(head, "data", 4) == 0) {
      // Keeps the frame count worked out below within what the file holds at open.
      if (body + size > fileSize) {
        error = fmt::format("'data' chunk claims {} bytes but the file holds {}", size, fileSize - body);
        return nullptr;
      }
      dataOffset = body;
      dataSize = size;
    }
    // A 5-byte chunk at offset 12 has its body at 20, so the next header is at 26, not 25.
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  if (fmtSize == 0) {
    error = "no 'fmt ' chunk";
    return nullptr;
  }
  if (dataOffset < 0) {
    error = "no 'data' chunk";
    return nullptr;
  }

  std::uint16_t tag = u16(fmtChunk);
  const int channels = u16(fmtChunk + 2);
  const std::uint32_t rate = u32(fmtChunk + 4);
  const int blockAlign = u16(fmtChunk + 12);
  const int bits = u16(fmtChunk + 14);
  // The sub-format starts at byte 24, so 26 bytes must have been read to see its tag. A shorter
  // chunk keeps the extensible tag and is refused below.
  if (tag == kTagExtensible && fmtSize >= 26) tag = u16(fmtChunk + 24);

  auto d = std::unique_ptr<WavDecoder>(new WavDecoder());
  if (tag == kTagPcm && bits == 16) {
    d->encoding_ = Encoding::Int16;
  } else if (tag == kTagFloat && bits == 32) {
    d->encoding_ = Encoding::Float32;
  } else {
    error =
        fmt::format("unsupported samples (format tag {}, {} bits): only 16-bit PCM and 32-bit float play", tag, bits);
    return nullptr;
  }
  if (channels != 1 && channels != 2) {
    error = fmt::format("{} channels: only mono and stereo play", channels);
    return nullptr;
  }
  if (rate == 0 || rate > kMaxRate) {
    error = fmt::format("sample rate {} Hz is out of range", rate);
    return nullptr;
  }
  // Stereo 16-bit must give 2 * 16 / 8 = 4 bytes a frame, the packing that read and seek count on.
  // Passing this also means the division below is never by zero.
  if (blockAlign != channels * bits / 8) {
    error = fmt::format("block align {} does not match {} channels of {} bits", blockAlign, channels, bits);
    return nullptr;
  }
  d->file_ = f.release();
  d->channels_ = channels;
  d->sampleRate_ = int(rate);
  // An incomplete last frame is dropped: 4003 bytes at 4 a frame make 1000 frames.
  d->frames_ = dataSize / blockAlign;
  d->dataOffset_ = dataOffset;
  d->seek(0);
  return d;
}

WavDecoder::~WavDecoder() {
  if (file_) std::fclose(file_);
}

int WavDecoder::read(float* out, int frames) {
  const int bytesPerSample = encoding_ == Encoding::Int16 ? 2 : 4;
  int done = 0;
  while (done < frames && position_ < frames_) {
    // The smallest of what is still wanted, one scratch buffer's worth and what is left of the
    // data, so chunks that follow the samples are not read as sound.
    const int n = int(std::min<std::int64_t>({frames - done, kReadFrames, frames_ - position_}));
    const std::size_t samples = std::size_t(n) * channels_;
    bytes_.resize(samples * bytesPerSample);
    // The item size is a whole frame, so a frame cut off halfway is not counted in the result.
    const std::size_t got = std::fread(bytes_.data(), std::size_t(bytesPerSample) * channels_, n, file_);
    float* dst = out + std::size_t(done) * channels_;
    const std::size_t gotSamples = got * channels_;
    if (encoding_ == Encoding::Int16) {
      for (std::size_t i = 0; i < gotSamples; ++i) {
        std::int16_t s;
        std::memcpy(&s, &bytes_[i * 2], 2);
        // Maps -32768 to exactly -1 and 32767 to just under 1.
        dst[i] = float(s) * (1.0f / 32768.0f);
      }
    } else {
      for (std::size_t i = 0; i < gotSamples; ++i) {
        float s;
        std::memcpy(&s, &bytes_[i * 4], 4);
        dst[i] = std::isfinite(s) ? s : 0.0f;  // one bad sample must not poison the whole mix
      }
    }
    done += int(got);
    position_ += std::int64_t(got);
    if (got < std::size_t(n)) break;  // the file shrank or failed under us: end here
  }
  return done;
}

bool WavDecoder::seek(std::int64_t frame) {
  position_ = std::clamp<std::int64_t>(frame, 0, frames_);
  const int bytesPerFrame = channels_ * (encoding_ == Encoding::Int16 ? 2 : 4);
  // With data starting at byte 44, frame 10 of a stereo 16-bit file is at 44 + 10 * 4 = 84.
  return ::fseeko(file_, off_t(dataOffset_ + position_ * bytesPerFrame), SEEK_SET) == 0;
}

}  // namespace rt
