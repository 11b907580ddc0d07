#pragma once
// Arithmetic on premultiplied ARGB32 pixels shared by the blitter and the path filler.

#include <cstdint>

namespace rt::pixel {

constexpr std::uint32_t kLanes = 0x00FF00FFu;  // red and blue, or alpha and green after a shift by 8

/// Every channel of `p` times a / 255, rounded (a in 0..255), two channels at once.
inline std::uint32_t mul255(std::uint32_t p, std::uint32_t a) {
  std::uint32_t rb = (p & kLanes) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
  std::uint32_t ag = ((p >> 8) & kLanes) * a + 0x00800080u;
  ag = (ag + ((ag >> 8) & kLanes)) & ~kLanes;
  return rb | ag;
}

/// `s` drawn over `d`.
inline std::uint32_t over(std::uint32_t d, std::uint32_t s) {
  const std::uint32_t sa = s >> 24;
  return sa == 255 ? s : s + mul255(d, 255 - sa);
}

}  // namespace rt::pixel
