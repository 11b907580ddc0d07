#pragma once
// A copy of the ladybug's flight for the bot to try throws on, made from a snapshot of the
// level in play: the flowers, presents, nets and coins it can hit, the teleports, the side
// walls, the boat and (from level 6, while their bumps are still to be won) the basket and
// Pemmy. A try never touches the level: nothing is gathered, scored or sounded.
//
//   FlightSim sim;
//   sim.Capture(*GameSession::currentLevel, *GameSettings::Cam);
//   FlightSim::Result r = sim.Fly({400, 480}, direction * 14);   // r.flowers gathered
//
// It steps the ladybug as the camera does, one 25 ms frame at a time through the engine's own
// integration (GameObject::Update) and the ladybug's own bumps, boat bounce, walls and water
// line (LadyBugStep, as the game's ladybug does), and tests hits with the same stretched box as the game: the ladybug's
// box where the screen showed it last frame, moved by the camera's follow, stretched by its latest step. Birds,
// butterflies and pigs move on their own and are left out; the bot plans again after every
// throw, so a throw they spoil is simply tried anew.

#include <cstdint>
#include <vector>

#include "Engine/Objects/GameObject.hpp"
#include "Runtime/Core/Point.hpp"
#include "Runtime/Core/Rect.hpp"

class BasicLevel;
class Camera2D;

class FlightSim {
 public:
  /// The frame the game runs at, in ms: 40 frames a second.
  static constexpr double FrameMs = 25;
  /// A throw is given up after this many frames (a minute) if it never reaches the water.
  static constexpr int MaxFrames = 2400;

  /// What one tried throw does.
  struct Result {
    int flowers = 0;         ///< flowers gathered
    int extras = 0;          ///< presents, baskets and coins on the way
    double nearest = 1e300;  ///< closest approach of the ladybug to a flower left, in units
    int frames = 0;          ///< frames until it splashes down
  };

  /// What the ladybug can hit, in scene units (the screen boxes moved by the camera).
  struct Target {
    enum class Kind : std::uint8_t { Flower, Present, Net, Coin };
    Kind kind = Kind::Flower;
    rt::Rect box;
    rt::Point pos;
    bool charged = true;  ///< nets: can take a basket now
    int life = 1;         ///< nets: baskets left
  };
  struct Teleport {
    rt::Rect box;
    rt::Point exitPos;
    int exit = -1;  ///< index of the exit among the teleports; -1: leads nowhere
    bool charged = true;
  };
  /// A box the ladybug bounces off (boat, basket, Pemmy), centred on Pos.
  struct Bumper {
    rt::Point Pos;
    /// The drift a bounce passes half of on: none, the bot throws only from a boat at rest.
    rt::Point Velocity;
    double w = 0, h = 0;
    double factor = 1;    ///< the basket's and Pemmy's lift of the vertical speed
    bool active = false;  ///< the bump is still to be won (basket, Pemmy) / there is a boat
    [[nodiscard]] double width() const { return w; }
    [[nodiscard]] double height() const { return h; }
  };

  /// The ladybug as it flies: its box about its origin at scale 0.5, without the life belt.
  rt::Rect bugBox{-10, -10, 20, 20};
  std::vector<Target> targets;
  std::vector<Teleport> teleports;
  Bumper boat, basket, heroF;
  /// The camera's allowed positions (it follows the ladybug within them).
  double camLeft = 1, camRight = 1, camTop = -1000, camDown = 1;
  /// A flower counts as gathered only when the ladybug's box, shrunk by this much on every
  /// side, touches it: throws chosen with a margin still gather when the real flight strays a
  /// little from the copy.
  double margin = 0;

  /// Takes the snapshot of the level in play, seen through the camera that shows it.
  void Capture(const BasicLevel& level, const Camera2D& cam);

  /// A throw from `from` (the hero's position) at `velocity` (the direction times the hero's
  /// Strength), flown to the water. Leaves the snapshot as it was.
  Result Fly(rt::Point from, rt::Point velocity);

 private:
  [[nodiscard]] rt::Point cameraFor(const rt::Point& bug) const;

  GameObject probe_;  // moved by the engine's own step
  std::vector<std::uint8_t> hit_;
  std::vector<int> netLife_;
  std::vector<double> netReadyAt_, teleportReadyAt_;
};
