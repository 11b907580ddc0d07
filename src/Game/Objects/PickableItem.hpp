#pragma once
// The base of every item the flying ladybug gathers: flowers, presents, basketball nets and
// hidden coins. Items keep the place, scale and rotation the layout gave them; nothing in the
// game gives them a velocity.

#include <memory>

#include "Engine/Objects/GameObject.hpp"
#include "Game/Objects/FadeOut.hpp"
#include "Runtime/Time/Timer.hpp"

class PickableItem : public GameObject {
 public:
  bool wasHit = false;  ///< set when the item has been hit and starts to fade

  /// Sets wasHit and fades the item out over 100 ms (10 x 10 ms), then removes it.
  virtual void Disappear();

 protected:
  rt::Timer fade_{FadeOut::StepMs, FadeOut::Steps};  // the fade, once hit
};
