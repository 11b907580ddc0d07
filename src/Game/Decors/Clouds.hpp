#pragma once
// The band of four drifting clouds over the shore (depth 2 in "Back"; it scrolls with the
// camera, the band itself never moves). Each cloud drifts right at its own pace on the frame
// time, not on the level's time scale, and comes back in from the left edge, just out of
// sight, once past x 800.

#include <memory>
#include <vector>

#include "Engine/Objects/GameObject.hpp"

namespace rt {
class SymbolLibrary;
}

class Clouds : public GameObject {
 public:
  static constexpr int CloudCount = 4;
  static constexpr double Drift = 0.06;  ///< units per ms at speedMod 1

  struct Cloud {
    std::shared_ptr<rt::MovieClip> clip;  ///< one of Cloud_01 .. Cloud_03
    double speedMod = 1;                  ///< drift factor, 0.1 .. 1.1
  };
  std::vector<Cloud> clouds;  ///< left to right

  /// Four clouds from the game's art (the runtime's symbol library).
  Clouds();
  /// Four clouds from `art`: each a clip other than its own index among the three, drift
  /// random + 0.1, scale min(1, 0.5 + random), lined up from left to right by their widths,
  /// raised by up to 30 or lowered by up to 20, opacity 0.2 + random.
  explicit Clouds(const rt::SymbolLibrary& art);
  /// Replaces the base update: each cloud's x += 0.06 x step x speedMod; past 800 it goes back
  /// to -(its width).
  void Update(double step) override;
};
