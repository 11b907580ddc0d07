/*
 * Turns forces and impulses into changes of motion by dividing by Mass, which must not be zero,
 * and keeps an optional debug child.
 */
#include "Engine/Physics/PhysicsObject.hpp"

double PhysicsObject::Impulse() const { return Mass * Velocity.length(); }

void PhysicsObject::ApplyForce(double fx, double fy) { Acceleration = {fx / Mass, fy / Mass}; }

void PhysicsObject::ApplyImpulse(double ix, double iy) {
  Velocity.x += ix / Mass;
  Velocity.y += iy / Mass;
}

void PhysicsObject::EnableDebugDraw(bool enable) {
  if (enable) {
    // A second call replaces the drawing child rather than leaving an unreachable one behind.
    if (DebugDraw) DebugDraw->removeFromParent();
    DebugDraw = std::make_shared<rt::Sprite>();
    addChild(DebugDraw);
  } else if (DebugDraw) {
    DebugDraw->removeFromParent();
    // Clearing the pointer makes a second disable do nothing, since the branch tests it.
    DebugDraw.reset();
  }
}

void PhysicsObject::AddedToCamera() {
  bitmapData = getBitmapDataByDisplay(*this);
  GameObject::AddedToCamera();
}
