#pragma once
// A flower of the sky, the thing a level is about: every one must be gathered to finish it.
// A flower never moves: its update does nothing at all, not even the base movement, so an
// update hook attached to it never runs. Its kinds (FlowerKinds.hpp) differ only in art and
// points.

#include "Game/Objects/IFlower.hpp"
#include "Game/Objects/PickableItem.hpp"

class Flower : public PickableItem, public IFlower {
 public:
  /// Nothing: no movement, no hook.
  void Update(double step) override;
};
