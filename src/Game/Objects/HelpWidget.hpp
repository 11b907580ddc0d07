#pragma once
// A hint card that a level's layout places for the player (how to throw, how to jump). It
// stays where the layout put it on the screen while the scene scrolls (the level sets PosLock)
// and loops its little "tap" animation: the finger taps and a ring spreads from it. It is not
// a thing to hit and does not count as the top of the level.

#include <string>

#include "Engine/Objects/Actor.hpp"

class HelpWidget : public Actor {
 public:
  static constexpr int TapSpeed = 60;  ///< ms a frame of "tap"

  /// "tap": 60 ms a frame, looping.
  void InitAnimStates() override;
  /// Starts tapping once it is in the scene.
  void AddedToCamera() override;

  [[nodiscard]] std::string className() const override { return "HelpWidget"; }
};
