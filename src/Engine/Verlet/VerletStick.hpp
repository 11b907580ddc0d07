#pragma once
// Keeps two Verlet points at a fixed distance: every frame each end moves half of the error
// along the stick, and both ends lose a fifth of their Velocity. The stick refers to its points
// without owning them; a point that is gone leaves the stick idle.
//
//   auto stick = std::make_shared<VerletStick>(upper, lower);   // length = their distance now
//   stick->EnableDebugRender = false;
//   cam.Add(stick);                                           // corrected once per frame

#include <memory>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Verlet/VerletPoint.hpp"
#include "Runtime/Display/Graphics.hpp"

class VerletStick : public GameObject {
 public:
  /// A stick of `length`, or, for -1, of the distance between the two points' Pos right now.
  VerletStick(const std::shared_ptr<VerletPoint>& a, const std::shared_ptr<VerletPoint>& b, double length = -1);

  std::weak_ptr<VerletPoint> _pointA;  ///< one end (not owned)
  std::weak_ptr<VerletPoint> _pointB;  ///< the other end (not owned)
  double _length = 0;                  ///< resting length, scene units
  bool EnableDebugRender = true;       ///< draw the stick on its layer's surface every frame

  /// The constraint step: both ends move by half the error along the stick (ends that
  /// coincide give no direction and are left where they are), both ends' Velocity is
  /// multiplied by 0.8, and with EnableDebugRender the stick is drawn on its camera layer.
  /// Replaces the game object's motion step.
  void Update(double elapsed) override;
  /// A yellow line, 1 unit wide, from A's Pos to B's Pos.
  void render(rt::Graphics& g) const;
};
