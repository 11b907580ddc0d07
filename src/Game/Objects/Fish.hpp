#pragma once
// A fish that jumps out of the water (the level's spawner throws it up under gravity) and
// falls back in with a splash. It lives 5000 ms at most, points along its flight (its art
// faces left), and can be clicked for the fisherman's achievement (the level's handler). A
// fish at scale 3 is the big fish: a big splash and the big splash sound.

#include "Engine/Objects/GameObject.hpp"
#include "Runtime/Time/Timer.hpp"

class Fish : public GameObject {
 public:
  static constexpr unsigned LifeMs = 5000;    ///< ms from creation to removal
  static constexpr double SplashDepth = 535;  ///< a falling fish below this y splashes
  static constexpr double SplashY = 530;      ///< where the splash is shown
  static constexpr double BottomY = 650;      ///< below this y the fish is removed

  bool splash = false;  ///< has splashed

  /// Removes itself 5000 ms later.
  Fish();
  ~Fish() override;
  /// Base movement; removed at once outside play and results; turned along its flight;
  /// splashes once as it falls back in on screen; removed below y 650.
  void Update(double step) override;
  /// Leaves the scene; outside play also the level's list.
  void Remove() override;
  /// As made: not splashed, 5000 ms to live from now.
  void Revive() override;

 private:
  void Splash();
  rt::Timer life_{LifeMs, 1};  // stopped with the fish, so it never removes a later jump
};
