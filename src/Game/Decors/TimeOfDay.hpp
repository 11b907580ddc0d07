#pragma once
// The hour a level is played at: every group of five levels has its own light, from a soft
// morning (levels 1 to 5) through noon to a sunset (21 to 25) and a starry night (26 to 30).
// A look is two colour transforms over the one palette, one for the sky and one for what
// stands in its light (the shore, the clouds, the sea), and, at night, a moon and stars.
//
// The tint goes on the decor's own shapes and the decor is kept as one raster, so it is
// painted once when the level is built, never per frame:
//
//   const TimeOfDay& look = TimeOfDay::ForLevel(level);
//   look.DressSky(*sky);
//   look.DressGround(*land);

#include "Runtime/Core/Color.hpp"

namespace rt {
class DisplayObjectContainer;
}

struct TimeOfDay {
  static constexpr int LevelsPerLook = 5;
  static constexpr int Looks = 6;

  const char* Name;        ///< "morning", "late morning", "noon", "afternoon", "sunset", "night"
  rt::ColorTransform Sky;  ///< on the sky's art
  rt::ColorTransform Lit;  ///< on the shore, the clouds and the sea
  bool Stars;              ///< a moon and a sky of stars over the tinted sky

  /// The look of level `level` (1..30; outside that range, the nearest end's).
  [[nodiscard]] static const TimeOfDay& ForLevel(int level);

  /// Tints the sky's shapes, adds the moon and stars at night, and keeps it as one raster.
  void DressSky(rt::DisplayObjectContainer& sky) const;
  /// Tints a decor standing in the light (the shore, a cloud) and keeps it as one raster.
  void DressGround(rt::DisplayObjectContainer& decor) const;
  /// `color` as it looks in this light (the sea's colour, given to the water strips).
  [[nodiscard]] rt::Rgb Light(rt::Rgb color) const;
};
