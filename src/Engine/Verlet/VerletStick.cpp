/*
 * Moves two points toward their resting distance on each update, sharing the correction equally;
 * it only watches them and does nothing once either is gone.
 */
#include "Engine/Verlet/VerletStick.hpp"

#include "Engine/Tools/Layer.hpp"

VerletStick::VerletStick(const std::shared_ptr<VerletPoint>& a, const std::shared_ptr<VerletPoint>& b, double length)
    : _pointA(a), _pointB(b), _length(length == -1 ? rt::Point::distance(a->Pos, b->Pos) : length) {}

void VerletStick::Update(double) {
  const auto a = _pointA.lock();
  const auto b = _pointB.lock();
  if (!a || !b) return;
  const rt::Point d = b->Pos - a->Pos;
  const double dist = d.length();
  // Coincident points have no direction and would divide by zero.
  if (dist > 0) {
    // Length 50 with points 60 apart gives an offset of -5 along d, so each moves 5 inward.
    const rt::Point offset = d * ((_length - dist) / dist / 2);
    a->Pos -= offset;
    b->Pos += offset;
  }
  a->Velocity = a->Velocity * 0.8;
  b->Velocity = b->Velocity * 0.8;
  if (EnableDebugRender && layer()) render(layer()->graphics());
}

void VerletStick::render(rt::Graphics& g) const {
  const auto a = _pointA.lock();
  const auto b = _pointB.lock();
  if (!a || !b) return;
  g.lineStyle(1, 0xFFFF00);
  g.moveTo(a->Pos.x, a->Pos.y);
  g.lineTo(b->Pos.x, b->Pos.y);
  g.noLine();
}
