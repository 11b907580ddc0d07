/*
 * Writes a rendered sound to disk as a 16-bit WAV or an Ogg Vorbis stream. Both writers take the
 * same path: open a temporary beside the target, write the whole stream into it, then hand it to
 * commit, which closes it and renames it over the target. A failure on the way throws and leaves
 * whatever stood under the final name untouched. An empty right channel means mono; otherwise it
 * is indexed by the same frame numbers as the left.
 */
#include "Encode.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace soundgen {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::filesystem::path temporaryFor(const std::filesystem::path& file) { return file.string() + ".part"; }

File create(const std::filesystem::path& tmp) {
  File f(std::fopen(tmp.c_str(), "wb"));
  if (!f) throw std::runtime_error(tmp.string() + ": cannot be written");
  return f;
}

// Takes ownership of the file, since it must be closed before the rename. ferror is read first
// because fclose frees the stream, and fclose is checked too because buffered bytes may fail only
// when flushed there. release() keeps FileCloser from closing it a second time.
void commit(File f, const std::filesystem::path& tmp, const std::filesystem::path& file) {
  const bool ok = std::ferror(f.get()) == 0;
  if (std::fclose(f.release()) != 0 || !ok) throw std::runtime_error(tmp.string() + ": write failed");
  std::filesystem::rename(tmp, file);
}

// Splits the value by shifts, so the low byte comes first whatever the machine's own byte order:
// 0x1234 is written as 34 12.
void put16(std::FILE* f, std::uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, std::uint32_t v) {
  put16(f, std::uint16_t(v & 0xFFFF));
  put16(f, std::uint16_t(v >> 16));
}

}  // namespace

void writeWav(const std::filesystem::path& file, const Buffer& b) {
  const auto tmp = temporaryFor(file);
  File f = create(tmp);
  const std::uint32_t channels = b.right.empty() ? 1 : 2;
  const std::uint32_t dataBytes = std::uint32_t(b.frames() * channels * 2);
  std::fwrite("RIFF", 1, 4, f.get());
  // Size of all that follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
  // then the samples. 100 stereo frames give 400 data bytes and 436 here.
  put32(f.get(), 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f.get());
  put32(f.get(), 16);
  put16(f.get(), 1);  // integer PCM
  put16(f.get(), std::uint16_t(channels));
  put32(f.get(), kRate);
  put32(f.get(), kRate * channels * 2);
  put16(f.get(), std::uint16_t(channels * 2));
  put16(f.get(), 16);
  std::fwrite("data", 1, 4, f.get());
  put32(f.get(), dataBytes);
  // Triangular dither of one step, from a fixed seed, so that quiet tails fade into noise
  // instead of stepping, and the same recipe always gives the same file.
  Noise dither(0xD17E);
  std::vector<unsigned char> bytes;
  bytes.reserve(dataBytes);
  for (std::size_t i = 0; i < b.frames(); ++i) {
    for (std::uint32_t c = 0; c < channels; ++c) {
      const float v = c == 0 ? b.left[i] : b.right[i];
      const double d = (dither.uniform() - dither.uniform());
      // Clamped after the dither is added, because a full-scale sample plus dither could pass
      // 32767 and wrap to a negative value in the 16-bit cast. 0.5 with a dither of 0.3 gives
      // 16383.8, rounds to 16384 and is stored as 00 40.
      const long q = std::lround(std::clamp(double(v) * 32767.0 + d, -32768.0, 32767.0));
      const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(q));
      bytes.push_back(static_cast<unsigned char>(u & 0xFF));
      bytes.push_back(static_cast<unsigned char>(u >> 8));
    }
  }
  std::fwrite(bytes.data(), 1, bytes.size(), f.get());
  commit(std::move(f), tmp, file);
}

void writeOgg(const std::filesystem::path& file, const Buffer& b, float quality) {
  const auto tmp = temporaryFor(file);
  File f = create(tmp);
  const int channels = b.right.empty() ? 1 : 2;

  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error(file.string() + ": the Vorbis encoder refused its settings");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", file.stem().c_str());
  vorbis_comment_add_tag(&vc, "ARTIST", "Ladybug Bay soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x1AD7B06);  // a fixed serial: the same recipe gives the same bytes

  auto writePage = [&](const ogg_page& og) {
    std::fwrite(og.header, 1, std::size_t(og.header_len), f.get());
    std::fwrite(og.body, 1, std::size_t(og.body_len), f.get());
  };
  {
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flush rather than pageout: it forces out a part-filled page, so audio starts on a new page
    // after the headers, as Ogg Vorbis requires.
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);
  }

  constexpr std::size_t kChunk = 4096;
  std::size_t pos = 0;
  bool eos = false;
  // Runs until the page marked end of stream is written, not until the samples run out: the
  // encoder still holds audio then, and the zero-length write makes it release the rest.
  while (!eos) {
    const std::size_t n = std::min(kChunk, b.frames() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);  // end of stream
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (std::size_t i = 0; i < n; ++i) {
        buffer[0][i] = b.left[pos + i];
        if (channels == 2) buffer[1][i] = b.right[pos + i];
      }
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        ogg_stream_packetin(&os, &op);
        ogg_page og;
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  // Reverse order of set-up, since the block refers to the DSP state and that refers to vi.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  commit(std::move(f), tmp, file);
}

}  // namespace soundgen
