/*
 * Marks a gathered item as hit and starts its fade.
 */
#include "Game/Objects/PickableItem.hpp"

#include "Game/Objects/FadeOut.hpp"

void PickableItem::Disappear() {
  wasHit = true;
  FadeOut::Start(*this, fade_);
}
