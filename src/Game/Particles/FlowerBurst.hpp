#pragma once
// The burst of a gathered flower: the numbers of the flower burst (FlowerExplosion), five little
// copies of the flower's own petals and heart flung out where it stood, and the colour its
// points float up in. One look per kind of flower; a kind the table does not know looks white.
//
//   FlowerBurst::Start(*flower);                          // where the flower stands now
//   popups.ShowPoints(flower->Pos, points, FlowerBurst::Of(flower->SelfClass()).PointsColour);

#include <string_view>

#include "Game/Particles/ExplosionEffect.hpp"
#include "Runtime/Core/Color.hpp"

class Flower;

struct FlowerBurst {
  std::string_view Kind;   ///< the flower's class, "BlueFlower"
  ExplosionRecipe Recipe;  ///< FlowerExplosion's numbers with the kind's own skin
  rt::Rgb PointsColour;    ///< the fill of its floating points

  /// The look of the kind; WhiteFlower's for a kind not in the table.
  [[nodiscard]] static const FlowerBurst& Of(std::string_view kind);
  /// Bursts the flower's look where it stands (a point: the burst stays as the flower fades).
  static void Start(Flower& flower);
};
