#pragma once
// The hidden coin: placed invisible and stopped on its first frame; the ladybug that finds it
// shows it (opacity 1), and Disappear plays its reveal once, then fades it out. Worth the plain
// HiddenCoin points (1000), not multiplied.

#include "Game/Objects/PickableItem.hpp"

class CoinBin : public PickableItem {
 public:
  /// Stopped on frame 1, opacity 0.
  CoinBin();
  /// Sets wasHit and plays the timeline from frame 1; on its last frame it stops there and the
  /// item's fade (10 x 10 ms) follows.
  void Disappear() override;

 protected:
  /// The library gives the coin its frames after construction: stop on frame 1 again.
  void timelineSet() override;
};
