#pragma once
// A game object with a mass: forces and impulses are divided by it. Verlet points are physics
// objects; the level selection hangs its columns of level buttons from them.
//
//   auto p = std::make_shared<PhysicsObject>();
//   p->Mass = 4;
//   p->ApplyImpulse(2, 0);   // Velocity += (0.5, 0)
//   p->ApplyForce(0, 8);     // Acceleration = (0, 2), replacing what it was

#include <memory>

#include "Engine/Objects/GameObject.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/Sprite.hpp"

class PhysicsObject : public GameObject {
 public:
  double Mass = 1;      ///< divides forces and impulses
  double friction = 0;  ///< kept for game code; no operation reads it
  /// The debug drawing child made by EnableDebugDraw(true); null otherwise.
  std::shared_ptr<rt::Sprite> DebugDraw;
  /// Snapshot of the object's look taken when it joined a camera; nothing reads it.
  std::shared_ptr<rt::BitmapData> bitmapData;

  /// Mass times the length of Velocity.
  [[nodiscard]] double Impulse() const;
  /// Acceleration = (fx, fy) / Mass: the force replaces the acceleration, it is not added.
  void ApplyForce(double fx, double fy);
  /// Velocity += (ix, iy) / Mass.
  void ApplyImpulse(double ix, double iy);
  /// true: a new empty drawing child is made and added; false: the current one is taken off.
  void EnableDebugDraw(bool enable);

  /// Takes the snapshot of the object's current look into bitmapData, then the base's.
  void AddedToCamera() override;
};
