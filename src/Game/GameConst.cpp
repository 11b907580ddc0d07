/*
 * Looks up points by class name and restores the few tuning values that can change.
 */
#include "Game/GameConst.hpp"

#include <utility>

int GameConst::ClassScore(std::string_view selfClass) {
  static constexpr std::pair<std::string_view, int> table[] = {
      {"WhiteFlower", Score_WhiteFlower}, {"BlueFlower", Score_BlueFlower},     {"OrangeFlower", Score_OrangeFlower},
      {"PinkFlower", Score_PinkFlower},   {"VioletFlower", Score_VioletFlower}, {"SunFlower", Score_SunFlower},
      {"ShineFlower", Score_ShineFlower}, {"Present", Score_Present},           {"BasketBallNet", Score_BasketBallNet},
  };
  // The match is exact, case included.
  for (const auto& [name, points] : table)
    if (name == selfClass) return points;
  // CoinBin, for one, ends here.
  return 0;
}

// These repeat the header's initial values, so change both together.
void GameConst::Reset() {
  Gravity = 0.08;
  FireworksCount = 24;
  FireworksCooldown = 500;
}
