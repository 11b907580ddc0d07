// How the camera moves: following an attached object, travelling to a point with a callback on
// arrival, being held inside a rectangle of allowed positions, and a few effects.

#include <cmath>
#include <stdexcept>

#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Time/Clock.hpp"

namespace {
// A MoveTo has arrived once the camera is this close to its destination.
constexpr double ArrivalRadius = 10;
}  // namespace

void Camera2D::AttachTo(const std::shared_ptr<GameObject>& obj) { attached_ = obj; }

void Camera2D::Detach() {
  attached_.reset();
  Velocity = {};
}

void Camera2D::DefaultParameters() {
  Velocity = {};
  Pos = {};
  Zoom = 1;
  Detach();
}

// Chooses between two modes: while the attached object is alive it alone drives the camera, and
// the free motion and MoveTo arrival check further down are skipped. Since attached_ is locked
// anew on each step, an object that has been destroyed simply returns the camera to free motion.
void Camera2D::motionStep(double step) {
  const rt::Point& r = resolution_;
  if (const auto obj = attached_.lock()) {
    if (Type == "Normal") {
      // Dividing half the resolution by Zoom gives half the visible area in world units. With a
      // width of 800, Zoom 2, no offset and the object at x 1000, the camera goes to 1000 - 200 =
      // 800, which centres the object.
      chasePos_ = {obj->Pos.x - r.x * 0.5 / Zoom - desiredPositionOffset.x,
                   obj->Pos.y - r.y * 0.5 / Zoom - desiredPositionOffset.y};
      Pos = chasePos_;
    } else if (Type == "Spring") {
      chasePos_ = {std::round(obj->Pos.x + obj->width() / 2 - r.x * 0.5) / Zoom,
                   std::round(obj->Pos.y + obj->height() / 2 - r.y * 0.5) / Zoom};
      desiredPos_ = chasePos_ + desiredPositionOffset;
      const rt::Point displacement = Pos - desiredPos_;
      // Damping acts on the velocity relative to the object, so a camera already moving along with
      // it feels no drag, only the pull toward desiredPos_.
      const rt::Point force{-stiffness * displacement.x - damping * (Velocity.x - obj->Velocity.x),
                            -stiffness * displacement.y - damping * (Velocity.y - obj->Velocity.y)};
      Velocity += force * (1 / Mass);
      Pos += Velocity * step;
    }
    return;
  }
  if (StaticGame) return;
  Pos += Velocity * step;
  if (!movingTo_) return;
  const rt::Point ahead = destination_ - Pos;
  const bool near = ahead.length() < ArrivalRadius;
  // A long frame can carry the camera across the arrival circle: having passed the
  // destination counts as arriving there.
  const bool passed = (Velocity.x != 0 || Velocity.y != 0) && ahead.x * Velocity.x + ahead.y * Velocity.y <= 0;
  if (!near && !passed) return;
  // With 20 units left and a move of 30, the camera ends 10 beyond the point: not near, but
  // passed, so it snaps back. A near arrival keeps its position.
  if (!near) Pos = destination_;
  Velocity = {};
  // The travel state is cleared before the callback runs; clearing it afterwards would wipe out a
  // MoveTo started inside the callback.
  movingTo_ = false;
  if (OnDestinationReached) {
    // The callback may start the next MoveTo with a callback of its own.
    const auto arrived = OnDestinationReached;
    arrived();
  }
}

void Camera2D::constraintStep() {
  if (!Constrains || BypassConstrains) return;
  Constraints& c = *Constrains;
  if (Locked) c.right = c.down = 0;
  if (Pos.x > c.right) {
    Pos.x = c.right;
    Velocity.x = 0;
  }
  // Testing left after right, and top after down, lets left and top win when the bounds cross
  // over. ValidateCoord keeps the same order.
  if (Pos.x < c.left) {
    Pos.x = c.left;
    Velocity.x = 0;
  }
  if (Pos.y > c.down) {
    Pos.y = c.down;
    Velocity.y = 0;
  }
  if (Pos.y < c.top) {
    Pos.y = c.top;
    Velocity.y = 0;
  }
  // Exact comparison works because clamping assigns the bound itself. A camera that merely rests
  // on an edge counts as well.
  LockedByConstrain = Pos.x == c.right || Pos.x == c.left || Pos.y == c.down || Pos.y == c.top;
}

void Camera2D::ValidateCoord(rt::Point& p) const {
  if (!Constrains) throw std::logic_error("Camera2D::ValidateCoord: the camera has no constraints");
  const Constraints& c = *Constrains;
  if (p.x > c.right) p.x = c.right;
  if (p.x < c.left) p.x = c.left;
  if (p.y > c.down) p.y = c.down;
  if (p.y < c.top) p.y = c.top;
}

void Camera2D::MoveTo(rt::Point& target, std::function<void()> onArrival) {
  movingTo_ = true;
  // An empty onArrival leaves the previously stored callback in place for this trip.
  if (onArrival) OnDestinationReached = std::move(onArrival);
  // Clamps the caller's own point, before the direction is derived from it. An unclamped target
  // outside the rectangle could never be reached, because constraintStep would halt the camera at
  // the edge.
  if (Constrains) ValidateCoord(target);
  Velocity = target - Pos;
  Velocity.normalize(Speed);
  destination_ = target;
}

void Camera2D::CancelMoveTo() {
  movingTo_ = false;
  OnDestinationReached = nullptr;
  Velocity = {};
}

void Camera2D::Follow(const rt::Point& screenPoint) {
  const rt::Point centre{400, 300};
  const double d = std::trunc(rt::Point::distance(centre, screenPoint));
  // Points within Speed of the centre stop the camera. With Speed 5, the point (430, 340) is 50
  // away and gives the velocity (3, 4).
  if (d > Speed) {
    rt::Point v = screenPoint - centre;
    v.normalize(d);
    if (v.length() > Speed) v.normalize(Speed);
    Velocity = v;
  } else {
    Velocity = {};
  }
}

void Camera2D::FollowGroup(const GameObject& a, const GameObject& b, const rt::Point& offset) {
  Speed = 13;
  groupOffset_ = offset;
  if (rt::Point::distance(a.Pos, b.Pos) > 15) {
    MoveTo(rt::Point{std::round((a.Pos.x + b.Pos.x) / 2) - resolution_.x / 2 - desiredPositionOffset.x,
                     Pos.y - desiredPositionOffset.y});
  } else {
    Hold();
  }
}

void Camera2D::Wander(double radius, double period) {
  const double t = rt::clock::now();
  // The velocity turns in a circle at the constant speed `radius`; one full turn takes 2 pi *
  // period of clock time.
  Velocity = {std::sin(t / period) * radius, std::cos(t / period) * radius};
}

// ---- effects

void Camera2D::ZoomIn(double amount, double seconds) {
  // Two running tweens would both write Zoom. The new one starts from the Zoom reached so far, so
  // interrupting at 1.2 with an amount of 0.5 ends at 1.7.
  if (zoomTween_) zoomTween_->stop();
  zoomTween_ =
      rt::Tween::create([this](double z) { Zoom = z; }, Zoom, Zoom + amount, seconds, true, rt::Easing::strongOut);
}

void Camera2D::ZoomOut(double amount, double seconds) { ZoomIn(-amount, seconds); }

void Camera2D::ShotSim(double power, int frames, std::function<void()> onEnd) {
  const double y0 = std::trunc(Pos.y);
  // The view jumps by `power` and eases back to the truncated y: from 120.7 with power 15 it goes
  // to 105 and returns to 120.
  Pos.y = y0 - power;
  if (shotTween_) shotTween_->stop();
  shotTween_ =
      rt::Tween::create([this](double y) { Pos.y = y; }, y0 - power, y0, frames, false, rt::Easing::regularInOut);
  shotTween_->onFinish = [end = std::move(onEnd)](rt::Tween&) {
    if (end) end();
  };
}
