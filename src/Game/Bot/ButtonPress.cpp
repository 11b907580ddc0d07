#include "Game/Bot/ButtonPress.hpp"

#include "Runtime/Display/DisplayObjectContainer.hpp"
#include "Runtime/Display/Stage.hpp"

namespace {

using Kind = rt::InputEvent::Kind;

/// Whether a press at the stage's hit target lands on `button`: the target is the button or
/// something drawn inside it.
bool landsOn(const rt::DisplayObject* hit, const rt::DisplayObject& button) {
  if (hit == &button) return true;
  const rt::DisplayObjectContainer* box = button.asContainer();
  return hit && box && box->contains(*hit);
}

}  // namespace

rt::InputEvent ButtonPress::Pointer(Kind kind, double nowMs, const rt::Point& at) {
  rt::InputEvent e;
  e.timeMs = std::int64_t(nowMs);
  e.kind = kind;
  e.x = at.x;
  e.y = at.y;
  return e;
}

void ButtonPress::Start(std::weak_ptr<rt::DisplayObject> target, std::string screen, std::string button) {
  target_ = std::move(target);
  screen_ = std::move(screen);
  button_ = std::move(button);
  active_ = true;
  hovering_ = false;
}

bool ButtonPress::Play(rt::Stage& stage, double nowMs, std::vector<rt::InputEvent>& out) {
  if (!active_) return false;
  const auto target = target_.lock();
  if (!target || target->stage() != &stage) {
    Cancel();
    return false;
  }
  const rt::Rect box = target->getBounds(nullptr);
  const rt::Point at{box.x + box.width / 2, box.y + box.height / 2};
  if (!hovering_ || nowMs - hoverSince_ < HoverMs) {
    out.push_back(Pointer(Kind::Move, nowMs, at));
    if (!hovering_) hoverSince_ = nowMs;
    hovering_ = true;
    return false;
  }
  // Something over the button (a notice on its way out, a card) takes the pointer: hover on.
  if (!landsOn(stage.hitTarget(at), *target)) {
    out.push_back(Pointer(Kind::Move, nowMs, at));
    return false;
  }
  out.push_back(Pointer(Kind::Down, nowMs, at));
  out.push_back(Pointer(Kind::Up, nowMs, at));
  active_ = false;
  return true;
}
