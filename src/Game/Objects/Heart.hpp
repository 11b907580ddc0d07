#pragma once
// The little heart that rises between the hero and Pemmy the first time the boat comes close to
// her once level 5 is done: an editor-drawn clip of 46 frames that plays once, stops on its last
// frame and takes itself off its parent. Nothing refers to it after it is shown.
//
//   GameSession::game->addChild(std::make_shared<Heart>());   // at (100, 370), set by the hero

#include <string>

#include "Runtime/Display/MovieClip.hpp"

class Heart : public rt::MovieClip {
 public:
  /// The clip with the art of the symbol "Heart", playing from frame 1.
  Heart();

  [[nodiscard]] std::string className() const override { return "Heart"; }

 protected:
  /// The last frame stops the clip and detaches it.
  void timelineSet() override;
};
