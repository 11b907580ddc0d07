/*
 * Sets a point at rest, clamps it on request and draws it.
 */
#include "Engine/Verlet/VerletPoint.hpp"

#include <algorithm>

VerletPoint::VerletPoint(double x, double y) : _oldX(x), _oldY(y) { Pos = {x, y}; }

void VerletPoint::Update(double) {}

void VerletPoint::constrain(const rt::Rect& area) {
  // The previous position is kept, so clamping also changes the implied velocity.
  Pos.x = std::max(area.left(), std::min(area.right(), Pos.x));
  Pos.y = std::max(area.top(), std::min(area.bottom(), Pos.y));
}

void VerletPoint::render(rt::Graphics& g) const {
  g.beginFill(0x000000);
  g.drawCircle(Pos.x, Pos.y, 4);
  g.endFill();
}
