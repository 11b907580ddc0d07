#pragma once
// Colours and colour transforms. A colour is 0xRRGGBB; alpha travels separately (0..1).
// Pixels in memory are premultiplied ARGB32, as cairo and our blitter use them.

#include <cstdint>

namespace rt {

using Rgb = std::uint32_t;

/// Multiplies and offsets each channel: out = in * mul + off (offsets in 0..255 units).
/// Concatenates down the display tree; alphaMul carries an object's `alpha`.
struct ColorTransform {
  double redMul = 1, greenMul = 1, blueMul = 1, alphaMul = 1;
  double redOff = 0, greenOff = 0, blueOff = 0, alphaOff = 0;

  /// `inner` applied first, then this one.
  [[nodiscard]] ColorTransform concat(const ColorTransform& inner) const {
    return {redMul * inner.redMul,
            greenMul * inner.greenMul,
            blueMul * inner.blueMul,
            alphaMul * inner.alphaMul,
            redOff + redMul * inner.redOff,
            greenOff + greenMul * inner.greenOff,
            blueOff + blueMul * inner.blueOff,
            alphaOff + alphaMul * inner.alphaOff};
  }
  [[nodiscard]] bool isIdentity() const {
    return redMul == 1 && greenMul == 1 && blueMul == 1 && alphaMul == 1 && redOff == 0 && greenOff == 0 &&
           blueOff == 0 && alphaOff == 0;
  }
  /// True when only alpha is scaled: drawing can use a plain opacity instead of per-pixel work.
  [[nodiscard]] bool isAlphaOnly() const {
    return redMul == 1 && greenMul == 1 && blueMul == 1 && redOff == 0 && greenOff == 0 && blueOff == 0 &&
           alphaOff == 0;
  }
  /// A tint: every colour channel replaced by `rgb` (a colour transform's "tint" setting).
  static ColorTransform tint(Rgb rgb, double amount = 1.0) {
    const double keep = 1 - amount;
    return {keep,
            keep,
            keep,
            1,
            double((rgb >> 16) & 255) * amount,
            double((rgb >> 8) & 255) * amount,
            double(rgb & 255) * amount,
            0};
  }
  constexpr bool operator==(const ColorTransform& o) const = default;
};

/// A soft coloured halo around an object's shape.
struct GlowFilter {
  Rgb color = 0xFF0000;
  double alpha = 1;
  double blurX = 6;
  double blurY = 6;
  double strength = 2;
  bool inner = false;
  bool knockout = false;
  constexpr bool operator==(const GlowFilter& o) const = default;
};

enum class BlendMode { Normal, Add, Multiply, Screen, Layer };

}  // namespace rt
