#include "Game/UI/Overlay.hpp"

#include <utility>

#include "Main.hpp"
#include "Runtime/Time/Easing.hpp"
#include "Runtime/Time/Tween.hpp"

Overlay* Overlay::Topmost() {
  if (!Main::game) return nullptr;
  const auto& children = Main::game->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto* overlay = dynamic_cast<Overlay*>(it->get())) return overlay;
  return nullptr;
}

void Overlay::SlideIn() {
  if (Main::game) Main::game->addChild(self());
  const double top = -height();
  y(top);
  auto weak = std::weak_ptr<Overlay>(std::static_pointer_cast<Overlay>(self()));
  slide_ = rt::Tween::to(weak, [](Overlay& o, double v) { o.y(v); }, top, 0, SlideSeconds, true,
                         rt::Easing::elasticOut);
}

void Overlay::TakeOff() {
  if (slide_) std::exchange(slide_, nullptr)->stop();
  removeFromParent();
}
