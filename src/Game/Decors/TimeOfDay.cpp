#include "Game/Decors/TimeOfDay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "Runtime/Display/DisplayObjectContainer.hpp"
#include "Runtime/Display/Shape.hpp"

namespace {

// The six looks, by group of five levels. Each keeps the palette's own gradients and shading
// and only moves its light: warmer and softer in the morning, deeper blue at noon, golden in the
// afternoon, rose and amber at sunset, deep blue at night.
const TimeOfDay kLooks[TimeOfDay::Looks] = {
    {"morning", {0.9, 0.92, 0.9, 1, 32, 18, 8, 0}, {0.96, 0.96, 0.94, 1, 10, 6, 0, 0}, false},
    {"late morning", {}, {}, false},
    {"noon", {1.125, 1, 1, 1, -37, 0, 16, 0}, {0.95, 1, 1, 1, 0, 4, 6, 0}, false},
    {"afternoon", {1, 0.88, 0.72, 1, 34, 14, 0, 0}, {1, 0.94, 0.84, 1, 14, 4, 0, 0}, false},
    {"sunset", {0.9, 0.55, 0.55, 1, 100, 36, 30, 0}, {0.95, 0.72, 0.7, 1, 30, 6, 10, 0}, false},
    {"night", {0.12, 0.16, 0.34, 1, 6, 12, 44, 0}, {0.34, 0.4, 0.6, 1, 0, 2, 16, 0}, true},
};

// Where the moon hangs: over the day's sun, which the night tints to nothing much.
constexpr double kMoonX = 690, kMoonY = 92, kMoonRadius = 41;  // covers the dimmed sun
constexpr int kStarCount = 70;
constexpr double kStarsDown = 360;  // stars fade into the haze over the sea below this

void tintChildren(rt::DisplayObjectContainer& decor, const rt::ColorTransform& light) {
  for (const auto& child : decor.children()) child->colorTransform(light);
  // One raster for the whole decor, with the tint painted into it.
  decor.cacheAsBitmap = true;
}

// The moon and the stars, always in the same places: their own little generator, so the
// level's random draws (and a seeded run) stay as they are.
std::shared_ptr<rt::Shape> nightSky() {
  auto shape = std::make_shared<rt::Shape>();
  auto& g = shape->graphics();
  std::uint32_t state = 0x5EEDu;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 24);
  };
  for (int i = 0; i < kStarCount; ++i) {
    const double x = next() * 800, y = next() * kStarsDown;
    const double bright = next();
    g.beginFill(bright > 0.8 ? 0xFFF3A6 : 0xFFFFFF, 0.35 + 0.65 * (1 - y / kStarsDown) * (0.4 + 0.6 * bright));
    g.drawCircle(x, y, 0.7 + 1.3 * bright);
    g.endFill();
  }
  g.beginFill(0xFFF8E7, 0.12);
  g.drawCircle(kMoonX, kMoonY, kMoonRadius * 1.8);
  g.endFill();
  g.beginFill(0xFFF8E7, 0.95);
  g.drawCircle(kMoonX, kMoonY, kMoonRadius);
  g.endFill();
  g.beginFill(0xE8DCC0, 0.8);  // a few soft craters
  g.drawCircle(kMoonX - 12, kMoonY - 8, 8);
  g.drawCircle(kMoonX + 11, kMoonY + 12, 6);
  g.drawCircle(kMoonX + 15, kMoonY - 13, 4);
  g.endFill();
  return shape;
}

}  // namespace

const TimeOfDay& TimeOfDay::ForLevel(int level) {
  const int group = std::clamp((level - 1) / LevelsPerLook, 0, Looks - 1);
  return kLooks[group];
}

void TimeOfDay::DressSky(rt::DisplayObjectContainer& sky) const {
  tintChildren(sky, Sky);
  if (Stars) sky.addChild(nightSky());
}

void TimeOfDay::DressGround(rt::DisplayObjectContainer& decor) const { tintChildren(decor, Lit); }

rt::Rgb TimeOfDay::Light(rt::Rgb color) const {
  const auto channel = [&](int shift, double mul, double off) {
    const double v = std::clamp(double((color >> shift) & 0xFF) * mul + off, 0.0, 255.0);
    return rt::Rgb(std::lround(v)) << shift;
  };
  return channel(16, Lit.redMul, Lit.redOff) | channel(8, Lit.greenMul, Lit.greenOff) |
         channel(0, Lit.blueMul, Lit.blueOff);
}
