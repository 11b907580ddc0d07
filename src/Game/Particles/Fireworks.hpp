#pragma once
// The fireworks finale of the last level: `Count` bursts, one after another, each at a random
// place of the screen, dots or flowers by the toss of a coin, each burst in its own colour from
// a bright set (never the same twice running), with the fireworks sound; the
// first comes after `Cooldown` ms, each later one 200 ms plus up to (Cooldown - 200) ms after
// the one before. A second after the last burst the end action runs (the level shows its
// results). The bursts are placed through an anchor, an empty game object in the camera's
// "default" layer that the show adds first and removes after the last burst.
//
//   fireworks = std::make_unique<Fireworks>(*GameSettings::Cam);
//   fireworks->Start([] { ResultsScreen::Show(30); });
//
// Whoever starts it keeps it: destroying it (or Stop) ends the show, the end action included.

#include <functional>
#include <memory>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Runtime/Core/Color.hpp"

class Camera2D;

class Fireworks {
 public:
  /// A show of `count` bursts, the first after `cooldown` ms (GameConst's by default).
  explicit Fireworks(Camera2D& cam, int count = DefaultCount(), int cooldown = DefaultCooldown());
  ~Fireworks();
  Fireworks(const Fireworks&) = delete;
  Fireworks& operator=(const Fireworks&) = delete;

  /// Adds the anchor and starts the bursts; `onEnd` runs a second after the last one.
  void Start(std::function<void()> onEnd);
  /// Ends the show at once: no more bursts, no end action; the anchor leaves the scene.
  void Stop();

  [[nodiscard]] int Count() const { return count_; }
  [[nodiscard]] int Cooldown() const { return cooldown_; }
  /// Bursts so far.
  [[nodiscard]] int Bursts() const { return bursts_.Counter; }
  /// Between Start and the end action (or Stop).
  [[nodiscard]] bool Running() const { return running_; }
  /// The anchor of the bursts while the show runs.
  [[nodiscard]] const std::shared_ptr<GameObject>& Anchor() const { return anchor_; }

  static int DefaultCount();
  static int DefaultCooldown();

  /// The colours a burst is painted in, bright against an evening sky.
  /// The burst's particles carry its tint (ParticleSystem::Tint).
  static constexpr rt::Rgb Colours[] = {0xFFD23F, 0xFF5B5B, 0xFF7FD0, 0x7CF06B, 0x5FD8FF, 0xB98CFF, 0xFFA630, 0xFFFFFF};
  /// The tint of a burst in `colour`: mostly the colour, a little of the art's own shading.
  [[nodiscard]] static rt::ColorTransform BurstTint(rt::Rgb colour);

 private:
  void burst();
  void lastBurstDone();

  Camera2D& cam_;
  int count_;
  int cooldown_;
  std::shared_ptr<GameObject> anchor_;
  Thread bursts_;
  Thread endWait_{1000, 1};
  std::function<void()> onEnd_;
  bool running_ = false;
  int lastColour_ = -1;  // index into Colours of the last burst; -1 before the first
};
