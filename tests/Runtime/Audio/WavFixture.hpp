#pragma once
// Sound files for the audio tests, written on the spot: sines of known level and pitch as WAV
// (16-bit or float), and the byte-level pieces to make broken ones.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace audiotest {

/// Interleaved samples of a sine: `channels` copies of the same wave.
inline std::vector<float> sine(double hz, int rate, double seconds, float amplitude, int channels = 1) {
  const auto frames = std::size_t(std::llround(seconds * rate));
  std::vector<float> s(frames * channels);
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[i * channels + c] = amplitude * float(std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
  return s;
}

inline void put16(std::string& b, std::uint16_t v) { b.append({char(v & 0xFF), char(v >> 8)}); }
inline void put32(std::string& b, std::uint32_t v) {
  put16(b, std::uint16_t(v & 0xFFFF));
  put16(b, std::uint16_t(v >> 16));
}

/// The bytes of a canonical WAV file; `tag` 1 writes 16-bit PCM, 3 writes 32-bit float.
inline std::string wavBytes(const std::vector<float>& samples, int rate, int channels, int tag = 1) {
  const int bits = tag == 3 ? 32 : 16;
  std::string data;
  for (float x : samples) {
    if (tag == 3) {
      std::uint32_t u;
      std::memcpy(&u, &x, 4);
      put32(data, u);
    } else {
      put16(data, std::uint16_t(std::int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f))));
    }
  }
  std::string b = "RIFF";
  put32(b, std::uint32_t(4 + 8 + 16 + 8 + data.size()));
  b += "WAVEfmt ";
  put32(b, 16);
  put16(b, std::uint16_t(tag));
  put16(b, std::uint16_t(channels));
  put32(b, std::uint32_t(rate));
  put32(b, std::uint32_t(rate * channels * bits / 8));
  put16(b, std::uint16_t(channels * bits / 8));
  put16(b, std::uint16_t(bits));
  b += "data";
  put32(b, std::uint32_t(data.size()));
  return b + data;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate, int channels,
                     int tag = 1) {
  writeFile(path, wavBytes(samples, rate, channels, tag));
}

/// Sign changes of one channel of interleaved samples: twice the number of periods of a sine.
inline int zeroCrossings(const std::vector<float>& s, int channels = 2, int channel = 0) {
  int n = 0;
  for (std::size_t i = channels + channel; i < s.size(); i += channels)
    if ((s[i - channels] < 0) != (s[i] < 0)) ++n;
  return n;
}

/// Largest step between neighbouring samples of one channel: a click shows as a jump.
inline float largestStep(const std::vector<float>& s, int channels = 2, int channel = 0) {
  float m = 0;
  for (std::size_t i = channels + channel; i < s.size(); i += channels)
    m = std::max(m, std::abs(s[i] - s[i - channels]));
  return m;
}

}  // namespace audiotest
