#include "Runtime/Display/DisplayObjectContainer.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

DisplayObjectContainer::~DisplayObjectContainer() {
  // A child held elsewhere (a camera's layer kept by a game-wide static, say) outlives this
  // container: it must not point back into a tree that is gone, where a later removeFromParent
  // (the camera's, at the program's exit) would call into freed memory. No event is sent: none
  // of the old tree may be called now.
  for (const DisplayObjectPtr& c : children_) {
    if (c->parent_ != this) continue;
    c->parent_ = nullptr;
    forgetStage(*c);
  }
}

void DisplayObjectContainer::forgetStage(DisplayObject& d) {
  d.stage_ = nullptr;
  if (auto* c = d.asContainer())
    for (const DisplayObjectPtr& child : c->children_) forgetStage(*child);
}

DisplayObject& DisplayObjectContainer::addChild(DisplayObjectPtr child) {
  return addChildAt(std::move(child), children_.size());
}

DisplayObject& DisplayObjectContainer::addChildAt(DisplayObjectPtr child, std::size_t index) {
  DisplayObject& c = *child;
  if (c.parent_ == this) {
    setChildIndex(c, index);
    return c;
  }
  if (c.parent_) c.parent_->removeChild(c);
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + std::ptrdiff_t(index), std::move(child));
  c.parent_ = this;
  boundsChanged();
  Event added(events::Added, true);
  c.dispatchEvent(added);
  if (stage() && c.parent_ == this) c.setStage(stage());
  return c;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject& child) {
  const int i = getChildIndex(child);
  if (i < 0) return nullptr;
  return removeChildAt(std::size_t(i));
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(std::size_t index) {
  if (index >= children_.size()) return nullptr;
  DisplayObjectPtr child = children_[index];
  Event removed(events::Removed, true);
  child->dispatchEvent(removed);
  // A listener may have moved the child into another parent already; it is that parent's
  // now, on whatever stage that parent is on, and nothing more is ours to undo.
  if (child->parent_ != this) return child;
  if (child->stage()) child->setStage(nullptr);
  // The listeners may have reordered the children: find the child again.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) {
    children_.erase(it);
    child->parent_ = nullptr;
    boundsChanged();
  }
  return child;
}

void DisplayObjectContainer::removeChildren() {
  while (!children_.empty()) removeChildAt(children_.size() - 1);
}

DisplayObject* DisplayObjectContainer::getChildAt(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &child) return int(i);
  return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject& child, std::size_t index) {
  const int from = getChildIndex(child);
  if (from < 0) return;
  index = std::min(index, children_.size() - 1);
  if (std::size_t(from) == index) return;
  DisplayObjectPtr keep = children_[std::size_t(from)];
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + std::ptrdiff_t(index), std::move(keep));
  boundsChanged();  // the same bounds, but the kept child boxes are in child order
}

void DisplayObjectContainer::swapChildren(DisplayObject& a, DisplayObject& b) {
  const int ia = getChildIndex(a), ib = getChildIndex(b);
  if (ia < 0 || ib < 0) return;
  std::swap(children_[std::size_t(ia)], children_[std::size_t(ib)]);
  boundsChanged();  // the kept child boxes are in child order
}

bool DisplayObjectContainer::contains(const DisplayObject& d) const {
  for (const DisplayObject* p = &d; p; p = p->parent())
    if (p == this) return true;
  return false;
}

Rect DisplayObjectContainer::localBounds() const {
  if (boundsValid_) return bounds_;
  Rect r = ownBounds();
  childBoxes_.resize(children_.size());
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const DisplayObject& c = *children_[i];
    const Rect cb = c.localBounds();
    const Rect box = cb.isEmpty() ? Rect{} : c.matrix().applyToRect(cb);
    if (!cb.isEmpty()) r = r.united(box);
    childBoxes_[i] = c.asContainer() ? box : Rect{0, 0, -1, -1};
  }
  bounds_ = r;
  boundsValid_ = true;
  return r;
}

bool DisplayObjectContainer::childClearlyMisses(std::size_t i, const Point& p, double slack) const {
  if (!boundsValid_) static_cast<void>(localBounds());
  const Rect& box = childBoxes_[i];
  if (box.width < 0) return false;
  const double tol = 1e-9 * (slack + std::fabs(box.x) + std::fabs(box.y) + box.width + box.height);
  return p.x < box.x - tol || p.y < box.y - tol || p.x > box.right() + tol || p.y > box.bottom() + tol;
}

bool DisplayObjectContainer::hitsLocal(const Point& p, bool shapeFlag) const {
  if (!shapeFlag) return localBounds().contains(p.x, p.y);
  if (ownHit(p)) return true;
  // Whatever a child draws lies inside its bounds, so one clearly elsewhere needs no closer look.
  const double slack = 1 + std::fabs(p.x) + std::fabs(p.y);
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (childClearlyMisses(i, p, slack)) continue;
    const DisplayObject* c = children_[i].get();
    if (!c->visible()) continue;
    const Point cp = c->matrix().inverted().apply(p);
    if (c->hitsLocal(cp, true)) return true;
  }
  return false;
}

}  // namespace rt
