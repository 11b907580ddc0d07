#pragma once
// The small panel in the top-left corner of play: the level's score and the flowers still to
// gather. It stands still on screen whatever the camera does (PosLock), shows only while the
// game is playing, and rewrites its two labels only when their numbers change, so a quiet
// frame costs a comparison.

#include "Engine/Objects/GameObject.hpp"
#include "Runtime/Display/TextField.hpp"

class ScoreDisplay : public GameObject {
 public:
  /// Where the panel's top-left corner sits on the 800 x 600 screen.
  static constexpr double Left = 10, Top = 10;

  /// The panel art with its labels; not shown until the first update in play.
  ScoreDisplay();

  /// Follows the score and the flowers left of the current level; hidden outside play.
  void Update(double step) override;

  [[nodiscard]] const rt::TextField* scoreLbl() const { return scoreLbl_; }
  [[nodiscard]] const rt::TextField* flowersLbl() const { return flowersLbl_; }
  [[nodiscard]] std::string className() const override { return "ScoreDisplay"; }

 private:
  rt::TextField* scoreLbl_ = nullptr;
  rt::TextField* flowersLbl_ = nullptr;
  long long shownScore_ = -1;  // what the labels say now; -1: nothing yet
  int shownFlowers_ = -1;
};
