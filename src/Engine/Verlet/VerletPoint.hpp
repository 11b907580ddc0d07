#pragma once
// A physics object that remembers its previous position, so that its velocity is implied by
// where it was (vx, vy), and that can be kept inside a rectangle. Sticks (VerletStick) join
// points into chains: the level selection hangs each column of level buttons from a bird as
// such a chain.
//
// A point's own update does nothing: its Velocity, Acceleration, impulses, isFixed and
// Constrain do not move it. Points move only when a stick corrects them or when code sets Pos.
//
//   auto top = std::make_shared<VerletPoint>(90, 180);
//   auto next = std::make_shared<VerletPoint>(90, 230);
//   auto stick = std::make_shared<VerletStick>(top, next);   // resting length 50

#include <optional>

#include "Engine/Physics/PhysicsObject.hpp"
#include "Runtime/Core/Rect.hpp"
#include "Runtime/Display/Graphics.hpp"

class VerletPoint : public PhysicsObject {
 public:
  /// A point at (x, y), remembered as its previous position too (so it starts at rest).
  VerletPoint(double x = 0, double y = 0);

  double _oldX = 0;                   ///< previous x; the construction x
  double _oldY = 0;                   ///< previous y; the construction y
  std::optional<rt::Rect> Constrain;  ///< the area constrain() keeps the point in; none
  bool isFixed = false;               ///< set by the level selection while hovered; the engine ignores it

  /// Does nothing: replaces the game object's motion step and update hook.
  void Update(double elapsed) override;
  /// Clamps Pos into the area (edges included).
  void constrain(const rt::Rect& area);

  /// Implied velocity on x: Pos.x minus the previous x.
  [[nodiscard]] double vx() const { return Pos.x - _oldX; }
  /// Sets the previous x to Pos.x - v, so that the implied velocity becomes v.
  void vx(double v) { _oldX = Pos.x - v; }
  [[nodiscard]] double vy() const { return Pos.y - _oldY; }
  void vy(double v) { _oldY = Pos.y - v; }

  /// A black filled circle of radius 4 at Pos.
  void render(rt::Graphics& g) const;
};
