#pragma once
// The hero in the boat: he rides it, follows the pointer with his eyes and an aim arrow, faces
// the side the pointer is on, and throws the ladybug towards the pointer when he may
// (CanThrow). The level gives the permission back once the heroine has fetched the ladybug
// (BasicLevel::LadyBugHome).
//
//   auto hero = std::make_shared<Hero>();          // arrow in "Front", icon on the game root
//   cam.Add(hero, "Back");
//   hero->CreateUpdateObject().OnUpdate = [h = hero.get(), b = boat.get()] { h->Ride(*b); };
//   stage.addEventListener(rt::events::MouseUp, [h = hero.get()](rt::Event& e) { h->Throw(&e); });

#include <memory>
#include <string>

#include "Engine/Objects/Actor.hpp"
#include "Runtime/Core/Point.hpp"
#include "Runtime/Time/Timer.hpp"

class Boat;
namespace rt {
class Event;
class MovieClip;
}  // namespace rt

/// The aim arrow: an editor-drawn game object in the camera's "Front" layer, turned towards the
/// pointer by the hero every frame.
class Arrow : public GameObject {
 public:
  Arrow();
  [[nodiscard]] std::string className() const override { return "Arrow"; }
};

/// A marker at the bottom of the screen that shows where the hero is while the ladybug flies
/// far above him; attached to the game root (not scrolled).
class HeroIcon : public rt::MovieClip {
 public:
  HeroIcon();
  [[nodiscard]] std::string className() const override { return "HeroIcon"; }
};

class Hero : public Actor {
 public:
  /// The wind-up of a throw from the water, in ms (none from a jump).
  static constexpr unsigned WindUpMs = 400;

  /// State "idle"; the arrow into the camera's "Front" layer; the icon on the game root at
  /// y 560, hidden.
  Hero();

  static constexpr double ThrowStrength = 14;  ///< the launch speed every hero starts with
  double Strength = ThrowStrength;             ///< launch speed of the ladybug
  std::shared_ptr<Arrow> arrow;                ///< the aim arrow
  std::shared_ptr<HeroIcon> heroIcon;          ///< where the hero is, while the ladybug is high up
  rt::MovieClip* eyes = nullptr;               ///< the eyes of the art (may be absent)

  /// "idle" 30 ms a frame, "throw" 100 ms, neither loops.
  void InitAnimStates() override;

  /// He may throw: the aim arrow shows.
  [[nodiscard]] bool CanThrow() const { return canThrow_; }
  /// Gives or takes the permission to throw, with the arrow; nothing else.
  void CanThrow(bool v);

  /// A pointer release during play: throws towards the pointer if he may (see CanThrow, the
  /// game state, the camera's pause). `e` gives the pointer; without it, the stage's pointer.
  void Throw(rt::Event* e = nullptr);

  /// The riding hook: a copy of the boat's position and its rotation.
  void Ride(const Boat& boat);

  /// The actor's update, then: icon x, the kiss, eyes, arrow, facing.
  void Update(double step) override;
  /// The icon off its parent, the arrow removed, then the actor's removal.
  void Remove() override;

  [[nodiscard]] std::string className() const override { return "Hero"; }

 private:
  void launch(const rt::Point& direction);
  [[nodiscard]] rt::Point pointer() const;

  bool canThrow_ = true;
  rt::Timer windUp_{WindUpMs, 1};  // the wind-up of a throw from the water
  rt::Point windUpDirection_;      // where that throw goes
};
