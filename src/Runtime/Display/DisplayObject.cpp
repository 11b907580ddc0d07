/*
 * Implements what a display tree node does with its ancestors and children: transforms, bounds,
 * hit tests, stage membership and event routing. Transform setters only mark the local matrix and
 * the ancestors' cached bounds stale; matrix() rebuilds on the next read. Global geometry
 * multiplies matrices up the parent chain, and dispatchEvent() records that same chain before any
 * listener runs.
 */
#include "Runtime/Display/DisplayObject.hpp"

#include <cxxabi.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <typeindex>

#include "Runtime/Display/DisplayObjectContainer.hpp"
#include "Runtime/Display/Stage.hpp"

namespace rt {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::rotation(double degrees) {
  // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough: 270
  // becomes -90, and -180 becomes 180.
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  setTransformPart(rotation_, r);
}

const Matrix& DisplayObject::matrix() const {
  if (matrixDirty_) {
    matrix_ = Matrix::fromTransform(x_, y_, scaleX_, scaleY_, rotation_);
    matrixDirty_ = false;
  }
  return matrix_;
}

void DisplayObject::setMatrix(const Matrix& m) {
  x_ = m.tx;
  y_ = m.ty;
  scaleX_ = std::hypot(m.a, m.b);
  scaleY_ = std::hypot(m.c, m.d);
  // A mirror is always put into scaleY. Flipping x alone (a = -1, d = 1) reads back as scaleX 1,
  // scaleY -1 and rotation 180, which rebuilds the same matrix.
  if (m.determinant() < 0) scaleY_ = -scaleY_;
  rotation_ = scaleX_ == 0 ? 0 : std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
  if (rotation_ <= -180) rotation_ += 360;
  transformChanged();
}

std::string DisplayObject::className() const {
  // Demangled once per concrete type, without its namespace.
  static std::map<std::type_index, std::string> names;
  const std::type_index key(typeid(*this));
  auto it = names.find(key);
  if (it != names.end()) return it->second;
  int status = 0;
  char* raw = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
  std::string full = status == 0 && raw ? raw : typeid(*this).name();
  // The demangler allocates its result with malloc; free accepts the null left by a failure.
  std::free(raw);
  const auto colon = full.rfind("::");
  if (colon != std::string::npos) full = full.substr(colon + 2);
  return names.emplace(key, full).first->second;
}

void DisplayObject::removeFromParent() {
  if (parent_) parent_->removeChild(*this);
}

Rect DisplayObject::localBounds() const { return {}; }

void DisplayObject::parentBoundsChanged() {
  // Stopping at the first stale ancestor relies on everything above it being stale already.
  for (DisplayObject* p = parent_; p && p->boundsValid_; p = p->parent_) p->boundsValid_ = false;
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix();
  // Each parent's matrix goes on the left, because it applies after the transforms beneath it.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->matrix() * m;
  return m;
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
  const Rect local = localBounds();
  if (space == this) return local;
  Matrix toSpace = concatenatedMatrix();
  // Goes up to global coordinates, then down into `space`, so the two objects need not be ancestor
  // and descendant.
  if (space) toSpace = space->concatenatedMatrix().inverted() * toSpace;
  return toSpace.applyToRect(local);
}

double DisplayObject::width() const { return matrix().applyToRect(localBounds()).width; }
double DisplayObject::height() const { return matrix().applyToRect(localBounds()).height; }

void DisplayObject::width(double w) {
  const double lw = localBounds().width;
  // Divides by the unscaled width: local width 50 and w = 100 set scaleX to 2. Empty content has
  // nothing to scale and is left alone.
  if (lw > 0) scaleX(w / lw);
}

void DisplayObject::height(double h) {
  const double lh = localBounds().height;
  if (lh > 0) scaleY(h / lh);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

bool DisplayObject::hitTestPoint(double gx, double gy, bool shapeFlag) const {
  if (!shapeFlag) return getBounds(nullptr).contains(gx, gy);
  return hitsLocal(globalToLocal({gx, gy}), true);
}

bool DisplayObject::hitsLocal(const Point& p, bool) const { return localBounds().contains(p.x, p.y); }

void DisplayObject::setStage(Stage* s) {
  if (stage_ == s) return;
  const bool leaving = stage_ && !s;
  if (leaving) {
    // Sent while stage_ is still set, so listeners can still reach the stage. The qualified call
    // skips the tree routing below, so ancestors do not see the event.
    Event e(events::RemovedFromStage);
    EventDispatcher::dispatchEvent(e);
  }
  stage_ = s;
  if (auto* c = asContainer()) {
    // A listener may change the children while we walk them: look the list up again each step.
    for (std::size_t i = 0; i < c->children_.size(); ++i) {
      // The copied pointer keeps the child alive if a listener removes it during the call.
      const DisplayObjectPtr child = c->children_[i];
      child->setStage(s);
    }
  }
  if (s) {
    Event e(events::AddedToStage);
    EventDispatcher::dispatchEvent(e);
  }
}

bool DisplayObject::dispatchEvent(Event& event) {
  // The route, nearest parent first, is held by shared pointers where the objects are shared
  // (a listener may take any of them off the tree; an object still being built is not shared
  // yet). Small fixed storage keeps ordinary dispatches free of allocation.
  struct Stop {
    DisplayObject* object;
    std::shared_ptr<DisplayObject> hold;
  };
  constexpr std::size_t kInline = 48;
  std::array<Stop, kInline> inlineRoute;
  std::vector<Stop> longRoute;
  std::size_t n = 0;
  for (DisplayObject* p = parent_; p; p = p->parent_) {
    // lock() on the weak pointer yields null for an object not yet shared, where
    // shared_from_this() would throw.
    Stop stop{p, p->weak_from_this().lock()};
    if (n < kInline)
      inlineRoute[n] = std::move(stop);
    else
      longRoute.push_back(std::move(stop));
    ++n;
  }
  auto routeAt = [&](std::size_t i) -> DisplayObject& {
    // The 49th ancestor (i = 48) is the first one in longRoute.
    return *(i < kInline ? inlineRoute[i].object : longRoute[i - kInline].object);
  };
  // Holds the target itself, which a listener might otherwise release in the middle of the
  // dispatch.
  const auto guard = keepAlive();
  auto* mouse = dynamic_cast<MouseEvent*>(&event);
  auto visit = [&](DisplayObject& d, EventPhase phase) {
    event.setRoute(this, &d, phase);
    // The local point is recomputed for each object visited, since each has its own coordinates.
    if (mouse) mouse->local = d.globalToLocal(mouse->stage);
    d.notifyListeners(event, phase == EventPhase::Capturing);
  };
  // The route starts at the nearest parent, so capturing walks it backwards, from the outermost
  // ancestor in.
  for (std::size_t i = n; i-- > 0 && !event.propagationStopped();) visit(routeAt(i), EventPhase::Capturing);
  if (!event.propagationStopped()) visit(*this, EventPhase::AtTarget);
  if (event.bubbles())
    for (std::size_t i = 0; i < n && !event.propagationStopped(); ++i) visit(routeAt(i), EventPhase::Bubbling);
  return !event.propagationStopped();
}

}  // namespace rt
