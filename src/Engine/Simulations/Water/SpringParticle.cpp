#include "Engine/Simulations/Water/SpringParticle.hpp"

void SpringParticle::Init() {
  Velocity = {0, 0};
  Acc = {0, 0};
  Stiffness = 20;
  Damping = 0.8;
  Dt = 1.0 / 40;
}

void SpringParticle::UpdateParams(double step) {
  // Dt / 20 * step is step / 800: 1/120 for a strip stepping at 150 per second, 1/40 at 50.
  const double h = Dt / 20 * step;
  Acc.x = -Stiffness * (x() - EquPos.x) - Damping * Velocity.x;
  Acc.y = -Stiffness * (y() - EquPos.y) - Damping * Velocity.y;
  Velocity.x += Acc.x * h;
  Velocity.y += Acc.y * h;
  // With the velocity just updated, which keeps the undamped swing from growing.
  x(x() + Velocity.x * h);
  y(y() + Velocity.y * h);
}

void SpringParticle::Remove() { removeFromParent(); }
