#pragma once
// The positional listener: places the sounds attached to game objects. On a fast timer it sets
// each such bank's pan from its object's horizontal offset from the centre of the screen and its
// volume from the object's depth. A program that wants positional sound makes one with the
// camera and stores it in the mixer's Listener before it attaches a bank to an object (the game
// itself attaches none: its sounds play centred).
//
//   mixer.Listener = std::make_shared<Listener2D>(&camera);
//   bank.Play(seagull);          // follows the seagull until it stops
//   bank.Play(fish, true);       // placed once, where the fish was when it started
//
// Of its GameObject base it uses only Pos (the centre of the screen in world units) and Cam; it
// is never added to a layer.

#include <vector>

#include "Engine/Objects/GameObject.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Runtime/Core/Point.hpp"

class SoundBank;

class Listener2D : public GameObject {
 public:
  /// Stores the camera in Cam and starts the updater (every 2 ms).
  explicit Listener2D(Camera2D* camera);
  ~Listener2D() override;

  double DistanceFactor = 1;    ///< stereo spread factor
  double DistanceFactorZ = 20;  ///< depth up to which a sound plays at its channel's full volume

  [[nodiscard]] unsigned UpdateFrequency() const { return updater_.Interval(); }
  void UpdateFrequency(unsigned ms) { updater_.Interval(ms); }  ///< ms; changes the interval at once

  /// Starts the updater if the list was empty, then appends the bank.
  void AddItem(SoundBank& bank);
  /// Takes the bank out of the list.
  void RemoveItem(SoundBank& bank);
  /// One placement pass: Pos becomes the centre of the screen; each bank gets its pan and
  /// depth volume (unless its channel is muted); banks without an object, stopped, not playing
  /// or position-locked leave the list after it. Stops the updater when none is left.
  void Calculate();
  /// (p.x − Pos.x) × DistanceFactor ÷ Pos.x: −1 at the left edge, 1 at the right while the
  /// camera is at x = 0 (the bank clamps what lies beyond).
  [[nodiscard]] double CalculatePan(const rt::Point& p) const;
  void Start() { updater_.Start(); }
  void Stop() { updater_.Stop(); }

  [[nodiscard]] const std::vector<SoundBank*>& Items() const { return items_; }
  [[nodiscard]] bool Running() const { return updater_.Running; }

 private:
  Thread updater_{2};
  std::vector<SoundBank*> items_;  // not owned: a bank leaves the list as it goes
};
