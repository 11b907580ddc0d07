#pragma once
// The engine's overlap tests and simple contact responses between game objects. A static class
// without instances. The flying ladybug leans on two of them every frame:
//
//   // Bounce off the boat: the ladybug (always the second argument) is pushed out and its
//   // velocity reversed on the contact axis before we scale it.
//   if (Collisions::ResolveCollisionMTD(*boat, *ladybug) != Collisions::EmptyPoint)
//     ladybug->Velocity = ladybug->Velocity * 1.1;
//   // Flowers are thin: test them against the box stretched by the last step's Shift.
//   int hit = Collisions::LineTestMulti(*ladybug, flowers);
//
// Operations take their objects loosely: each needs only the members it reads (see the
// concepts below), so a game object, a particle or a plain test record will do.
//
// Boxes are display boxes: ResolveCollisionMTD centres a box of the object's displayed width()
// and height() on its Pos; the other box tests use the bounds on the stage.

#include <concepts>
#include <optional>
#include <ranges>

#include "Runtime/Core/Point.hpp"
#include "Runtime/Core/Rect.hpp"

class GameObject;
namespace rt {
class DisplayObject;
}

/// A box centred on Pos with the object's displayed width() and height().
template <class T>
concept CollisionBox = requires(const T& o) {
  { o.Pos } -> std::convertible_to<rt::Point>;
  { o.width() } -> std::convertible_to<double>;
  { o.height() } -> std::convertible_to<double>;
};

/// A box that can be pushed out: its Pos and Velocity are written.
template <class T>
concept MovingBox = CollisionBox<T> && requires(T& o) {
  { o.Pos } -> std::same_as<rt::Point&>;
  { o.Velocity } -> std::same_as<rt::Point&>;
};

/// A circle of Radius round Pos, moving by Velocity per update.
template <class T>
concept MovingCircle = requires(const T& o) {
  { o.Pos } -> std::convertible_to<rt::Point>;
  { o.Velocity } -> std::convertible_to<rt::Point>;
  { o.Radius } -> std::convertible_to<double>;
};

/// A moving circle with a Mass (the contact response divides by it).
template <class T>
concept MassiveCircle = MovingCircle<T> && requires(const T& o) {
  { o.Mass } -> std::convertible_to<double>;
};

/// A massive circle with an Elasticity.
template <class T>
concept BouncyCircle = MassiveCircle<T> && requires(const T& o) {
  { o.Elasticity } -> std::convertible_to<double>;
};

class Collisions {
 public:
  Collisions() = delete;

  /// What ResolveCollisionMTD returns when nothing overlaps: (0, 0). Compare by equality.
  static constexpr rt::Point EmptyPoint{0, 0};

  /// Outcome of the swept circle test: contact within this update, and when (in updates).
  struct SweptResult {
    bool result = false;
    double time = 0;
  };

  // ---- boxes with push-out

  /// Axis-aligned box test of obstacle `a` and mover `b`. On overlap (touching counts) `b` is
  /// moved out along the axis of least penetration, its Velocity on that axis is reversed, and
  /// the translation applied to `b` is returned. Apart: (0, 0) and nothing changes. `a` is never
  /// changed. Ties go to x before y, and to the push toward -x (or up) first.
  template <CollisionBox A, MovingBox B>
  static rt::Point ResolveCollisionMTD(const A& a, B& b) {
    return MinimumTranslation(a.Pos, a.width(), a.height(), b.Pos, b.width(), b.height(), b.Velocity);
  }

  // ---- circles

  /// Circle contact: when the circles overlap, `a` is set on the contact circle, stepped back by
  /// the relative velocity, and its normal velocity reversed and scaled by b.Mass / a.Mass (the
  /// tangential part stays). `b` is not changed. True on contact.
  template <MassiveCircle A, MassiveCircle B>
  static bool CircleToCircle(A& a, const B& b) {
    return CircleContact(a.Pos, a.Velocity, a.Radius, a.Mass, b.Pos, b.Velocity, b.Radius, b.Mass);
  }

  /// Swept circle test over one update: contact now (time 0) or at `time` <= 1 updates ahead.
  template <MovingCircle A, MovingCircle B>
  static SweptResult DetectCircleVsCircle(const A& a, const B& b) {
    return SweptCircles(a.Pos, a.Velocity, a.Radius, b.Pos, b.Velocity, b.Radius);
  }

  /// Runs the swept test; on contact both objects keep the velocities they have (the engine
  /// gives this pair no bounce; nothing in the game calls it).
  template <BouncyCircle A, BouncyCircle B>
  static void CircleVsCircleReact(A& a, B& b) {
    if (DetectCircleVsCircle(a, b).result) {
      a.Velocity = a.Velocity.clone();
      b.Velocity = b.Velocity.clone();
    }
  }

  // ---- display boxes on the stage

  /// The two display boxes overlap.
  static bool HitTest(const rt::DisplayObject& a, const rt::DisplayObject& b);

  /// `a`'s box overlaps the box of at least one member (in the collection's order; stops at the
  /// first). Members are pointers (raw or shared); null members are skipped.
  template <std::ranges::input_range R>
  static bool HitTestMulti(const rt::DisplayObject& a, const R& collection) {
    for (const auto& member : collection)
      if (member && HitTest(a, *member)) return true;
    return false;
  }

  /// `target`'s display box overlaps the mover's box stretched by (|Shift.x| + 1) x (|Shift.y| + 1)
  /// from the mover's origin toward its local +x and +y, whatever way it moved. Changes neither.
  static bool LineTest(const GameObject& mover, const rt::DisplayObject& target);

  /// Index of the first member for which LineTest holds, or -1. Null members never hold. The
  /// point is not used.
  template <std::ranges::input_range R>
  static int LineTestMulti(const GameObject& mover, const R& list, rt::Point = {}) {
    int index = 0;
    for (const auto& member : list) {
      if (member && LineTest(mover, *member)) return index;
      ++index;
    }
    return -1;
  }

  /// Pixel-exact overlap: the smallest stage rectangle holding every pixel that both objects
  /// draw with an alpha that reaches 255 once `tolerance` (0..255; 0 or NaN means 255) is
  /// added; nothing when the boxes or the pixels do not overlap. Needs the renderer installed
  /// (BitmapData::setDrawHandler). Allocates its work images: not for the frame path.
  static std::optional<rt::Rect> Precise(const rt::DisplayObject& a, const rt::DisplayObject& b,
                                         double tolerance = 255);

 private:
  /// Below this squared relative speed two circles count as not approaching.
  static constexpr double OMEGA = 0.1;

  static rt::Point MinimumTranslation(const rt::Point& aPos, double aWidth, double aHeight, rt::Point& bPos,
                                      double bWidth, double bHeight, rt::Point& bVelocity);
  static bool CircleContact(rt::Point& aPos, rt::Point& aVelocity, double aRadius, double aMass, const rt::Point& bPos,
                            const rt::Point& bVelocity, double bRadius, double bMass);
  static SweptResult SweptCircles(const rt::Point& aPos, const rt::Point& aVelocity, double aRadius,
                                  const rt::Point& bPos, const rt::Point& bVelocity, double bRadius);
};
