/*
 * Puts dialogs on the game root, slides them in and takes them off; the root's child order alone
 * decides which is topmost.
 */
#include "Game/UI/Overlay.hpp"

#include <utility>

#include "Game/GameSession.hpp"
#include "Runtime/Time/Easing.hpp"
#include "Runtime/Time/Tween.hpp"

Overlay* Overlay::Topmost() {
  if (!GameSession::game) return nullptr;
  const auto& children = GameSession::game->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto* overlay = dynamic_cast<Overlay*>(it->get())) return overlay;
  return nullptr;
}

void Overlay::SlideIn() {
  if (GameSession::game) GameSession::game->addChild(self());
  // A clip 300 high starts at y -300 and ends at 0.
  const double top = -height();
  y(top);
  auto weak = std::weak_ptr<Overlay>(std::static_pointer_cast<Overlay>(self()));
  slide_ = rt::Tween::to(
      weak, [](Overlay& o, double v) { o.y(v); }, top, 0, SlideSeconds, true, rt::Easing::elasticOut);
}

void Overlay::TakeOff() {
  // Empties slide_ before stopping the tween, so a repeated call finds nothing to stop.
  if (slide_) std::exchange(slide_, nullptr)->stop();
  removeFromParent();
}
