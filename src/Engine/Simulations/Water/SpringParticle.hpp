#pragma once
// One sample of a water surface: a damped spring that pulls the point (x(), y()) toward its
// resting position EquPos. Its position is in world coordinates (the space of game objects'
// Pos). A sample is never shown by itself; the strip's polygon passes through it.
//
//   sample.Init();
//   sample.EquPos = {sample.x(), sample.y()};
//   sample.Velocity.y -= 4;      // a kick upward
//   sample.UpdateParams(6.67);   // one spring step of a strip stepping at 150 per second

#include "Runtime/Core/Point.hpp"
#include "Runtime/Display/DisplayObject.hpp"

class SpringParticle : public rt::DisplayObject {
 public:
  rt::Point EquPos;       ///< resting position, world units; set by the strip's CreateSamples
  rt::Point Velocity;     ///< world units per spring step; (0, 0) after Init
  rt::Point Acc;          ///< acceleration of the last step; (0, 0) after Init
  double Stiffness = 20;  ///< spring constant
  double Damping = 0.8;   ///< velocity damping
  double Dt = 1.0 / 40;   ///< base time step

  /// Velocity and Acc to (0, 0), Stiffness 20, Damping 0.8, Dt 1/40.
  void Init();
  /// Advances the spring by one step of `step` ms (semi-implicit Euler, on both axes, in place).
  void UpdateParams(double step);
  /// Detaches the sample from a display parent if it has one.
  void Remove();
};
