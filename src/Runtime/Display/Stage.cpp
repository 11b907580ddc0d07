#include "Runtime/Display/Stage.hpp"

#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Time/Clock.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rt {

namespace {
Stage* currentStage = nullptr;
std::uint64_t ticks = 0;
constexpr double kDoubleClickMs = 500;

// What a pointer at a global point reaches inside `c` (not `c` itself).
// Miss: nothing drawn there. Unclaimed: something drawn there that takes no input itself, so
// the nearest interactive ancestor gets the event. Claimed: that target.
struct Hit {
  enum Kind { Miss, Unclaimed, Claimed } kind = Miss;
  DisplayObject* target = nullptr;
};

Hit findTarget(const DisplayObjectContainer& c, const Matrix& toGlobal, const Point& g) {
  const auto& kids = c.children();
  // Without a turn or skew, the point in the container's coordinates rules out the children
  // whose kept boxes lie clearly elsewhere, from one array and before any child is looked at.
  const bool straight = toGlobal.b == 0 && toGlobal.c == 0 && toGlobal.a != 0 && toGlobal.d != 0;
  const Point local = straight ? Point{(g.x - toGlobal.tx) / toGlobal.a, (g.y - toGlobal.ty) / toGlobal.d} : Point{};
  const double slack = straight
                           ? 1 + std::fabs(local.x) + std::fabs(local.y) +
                                 (std::fabs(g.x) + std::fabs(g.y) + std::fabs(toGlobal.tx) + std::fabs(toGlobal.ty)) /
                                     std::min(std::fabs(toGlobal.a), std::fabs(toGlobal.d))
                           : 0;
  for (std::size_t i = kids.size(); i-- > 0;) {
    if (straight && c.childClearlyMisses(i, local, slack)) continue;
    DisplayObject& child = *kids[i];
    if (!child.visible() || child.pointerTransparent()) continue;
    const Matrix m = toGlobal * child.matrix();
    if (auto* cc = child.asContainer()) {
      // Cheap reject on the overall box first.
      if (!m.applyToRect(cc->localBounds()).contains(g.x, g.y)) continue;
      Hit inner;
      if (cc->mouseChildren()) {
        inner = findTarget(*cc, m, g);
        if (inner.kind == Hit::Claimed) return inner;
      }
      const bool drawnHere = inner.kind == Hit::Unclaimed || child.hitTestPoint(g.x, g.y, true);
      if (!drawnHere) continue;
      if (child.mouseEnabled()) return {Hit::Claimed, &child};
      return {Hit::Unclaimed, nullptr};
    }
    if (!child.hitTestPoint(g.x, g.y, true)) continue;
    if (child.mouseEnabled()) return {Hit::Claimed, &child};  // text fields take input
    return {Hit::Unclaimed, nullptr};
  }
  return {};
}
}  // namespace

Stage::Stage(double width, double height) : width_(width), height_(height) {
  currentStage = this;
  stage_ = this;  // the stage is on itself, so children added to it are on the stage
  walk_.reserve(1024);
}

Stage::~Stage() {
  if (currentStage == this) currentStage = nullptr;
}

Stage* Stage::current() { return currentStage; }

std::uint64_t Stage::tickCount() { return ticks; }

DisplayObject* Stage::focus() const { return focus_.lock().get(); }

void Stage::focus(DisplayObject* d) {
  if (d)
    focus_ = d->weak_from_this();
  else
    focus_.reset();
}

DisplayObject* Stage::hitTarget(const Point& global) {
  const Hit h = findTarget(*this, Matrix{}, global);
  return h.kind == Hit::Claimed ? h.target : this;
}

void Stage::dispatchPointer(std::string_view type, DisplayObject* target, DisplayObject* related) {
  if (!target) return;
  MouseEvent e(type, pointer_, pointerDown_);
  e.relatedObject = related;
  target->dispatchEvent(e);
}

void Stage::updateOver(DisplayObject* target) {
  const auto old = over_.lock();
  if (old.get() == target) return;
  over_ = target ? target->weak_from_this() : std::weak_ptr<DisplayObject>{};
  if (old && old->stage() == this) dispatchPointer(events::MouseOut, old.get(), target);
  if (target) dispatchPointer(events::MouseOver, target, old.get());
}

void Stage::pointerMove(double x, double y) {
  pointer_ = {x, y};
  DisplayObject* target = hitTarget(pointer_);
  const auto hold = target->weak_from_this().lock();
  updateOver(target);
  dispatchPointer(events::MouseMove, target);
}

void Stage::pointerDown(double x, double y) {
  pointer_ = {x, y};
  pointerDown_ = true;
  DisplayObject* target = hitTarget(pointer_);
  const auto hold = target->weak_from_this().lock();
  updateOver(target);
  pressed_ = target->weak_from_this();
  dispatchPointer(events::MouseDown, target);
}

void Stage::pointerUp(double x, double y) {
  pointer_ = {x, y};
  pointerDown_ = false;
  DisplayObject* target = hitTarget(pointer_);
  const auto hold = target->weak_from_this().lock();
  updateOver(target);
  dispatchPointer(events::MouseUp, target);
  // A click goes to the innermost object that holds both where the press and the release landed.
  const auto pressed = pressed_.lock();
  pressed_.reset();
  if (!pressed || pressed->stage() != this || target->stage() != this) return;
  DisplayObject* common = pressed.get();
  while (common && !(common == target || (common->asContainer() && common->asContainer()->contains(*target))))
    common = common->parent();
  if (!common) return;
  const auto holdCommon = common->weak_from_this().lock();
  dispatchPointer(events::Click, common);
  const double now = clock::now();
  if (lastClick_.lock().get() == common && now - lastClickTime_ <= kDoubleClickMs) {
    dispatchPointer(events::DoubleClick, common);
    lastClick_.reset();
    lastClickTime_ = -1e9;
  } else {
    lastClick_ = common->weak_from_this();
    lastClickTime_ = now;
  }
}

void Stage::keyDown(unsigned keyCode, unsigned charCode) {
  KeyboardEvent e(events::KeyDown, keyCode, charCode);
  auto f = focus_.lock();
  (f && f->stage() == this ? f.get() : static_cast<DisplayObject*>(this))->dispatchEvent(e);
}

void Stage::keyUp(unsigned keyCode, unsigned charCode) {
  KeyboardEvent e(events::KeyUp, keyCode, charCode);
  auto f = focus_.lock();
  (f && f->stage() == this ? f.get() : static_cast<DisplayObject*>(this))->dispatchEvent(e);
}

void Stage::tick() {
  ++ticks;
  // Collect first, then advance: frame scripts may add and remove clips while we go. A clip
  // that left the stage before its turn does not advance.
  walk_.clear();
  auto collect = [this](auto& self, const DisplayObjectContainer& c) -> void {
    for (const auto& child : c.children()) {
      // Only clips that will move: stopped and one-frame clips have nothing to do.
      if (auto* mc = child->asMovieClip(); mc && mc->isPlaying() && mc->totalFrames() > 1) walk_.push_back(child);
      if (const auto* cc = std::as_const(*child).asContainer()) self(self, *cc);
    }
  };
  collect(collect, *this);
  for (const auto& d : walk_)
    if (d->stage() == this) d->advanceFrame();
  walk_.clear();
  FrameBroadcast::dispatch();
}

}  // namespace rt
