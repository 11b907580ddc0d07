#pragma once
// The small speaker badge at the screen's left edge that says the sound is off. It stands
// on the stage above the game (beneath the runtime's own cards), takes no pointer, and follows
// the mixer's mute switch every frame, whoever flipped it: the "m" key, --mute, the player's
// saved setting.
//
//   auto badge = MuteBadge::Attach(stage);   // Main's first frame does this

#include <memory>

#include "Runtime/Display/Sprite.hpp"

namespace rt {
class Stage;
}

class MuteBadge final : public rt::Sprite {
 public:
  /// The badge's centre on the screen: at the left edge, clear of the corners' score cards and
  /// buttons and of the level's quit button.
  static constexpr double X = 22, Y = 286;

  /// Makes the badge from the symbol "MuteBadge" and puts it on top of the stage.
  static std::shared_ptr<MuteBadge> Attach(rt::Stage& stage);
  /// Shown exactly while the mixer is muted.
  void Refresh();

  [[nodiscard]] std::string className() const override { return "MuteBadge"; }
};
