/*
 * Bounces the creature off the side walls: at width 40, x 15 becomes 20 and velocity -3 becomes 3.
 */
#include "Game/Objects/Butterfly.hpp"

void Butterfly::Update(double step) {
  FlyingCreature::Update(step);
  const double half = width() / 2;
  if (Pos.x < half) {
    Pos.x = half;
    Velocity.x = -Velocity.x;
  } else if (Pos.x > 800 - half) {
    Pos.x = 800 - half;
    Velocity.x = -Velocity.x;
  }
}
