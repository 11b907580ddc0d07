#pragma once
// The fireworks finale of the last level: `Count` bursts, one after another, each at a random
// place of the screen, red dots or flowers by the toss of a coin, with the fireworks sound; the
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
};
