#pragma once
// How the flying ladybug moves off what it meets, once it has moved for the frame: the bumps
// off the basket and the heroine, the bounce off the boat (weaker each time), the side walls and
// the water line. The game's ladybug steps through these rules, and so does the bot's flight
// copy (FlightSim), so that a throw the bot tries flies as the real one will. What a contact is
// worth (stars, sounds, achievements, points) stays with the game's ladybug: each rule only
// moves the ladybug and says whether it touched.
//
//   if (flyTime > LadyBugStep::BumpsAfterMs && LadyBugStep::BounceOffBoat(*level.boat, *this))
//     SoundSystem::PlaySound(Sounds::snd_BugIdle);
//   if (LadyBugStep::Walls(*this)) SoundSystem::PlaySound(Sounds::snd_Hit_1);
//   if (LadyBugStep::InWater(*this)) WaterBehavior();
//
// The ladybug and what it meets are taken loosely, as templates. What is read and written:
//   ladybug: Pos, Velocity, width(), height() (its displayed box), and for the boat its
//            bounceRate, bounceStep and bounceThreshold (the boat's bounce of this throw)
//   other:   Pos, width(), height(); the boat also its Velocity
// Static: no instances.

#include "Engine/Collision/Collisions.hpp"

class LadyBugStep {
 public:
  LadyBugStep() = delete;

  /// Nothing bumps the ladybug in the first half second of a throw (it leaves the hero's hands).
  static constexpr double BumpsAfterMs = 500;
  /// The basket's and the heroine's lift of the vertical speed, once each.
  static constexpr double BasketLift = 1.1, HeroFLift = 1.2;
  /// Below this y the ladybug is in the water.
  static constexpr double WaterY = 535;
  /// The boat's bounce at the start of a throw: its factor, its step down, and the last
  /// factor, after which the boat no longer bounces the ladybug.
  static constexpr double BounceStart = 1.5, BounceStep = 0.4, BounceLast = 0.1;
  /// The side walls: the edges of the 800 units wide bay.
  static constexpr double LeftWall = 0, RightWall = 800;

  /// The basket or the heroine: on a box contact the ladybug is pushed out (its speed reversed
  /// on the shallower axis) and its vertical speed multiplied by `lift`. True on a contact.
  template <class Other, class Bug>
  static bool Bump(const Other& other, Bug& bug, double lift) {
    if (Collisions::ResolveCollisionMTD(other, bug) == Collisions::EmptyPoint) return false;
    bug.Velocity.y *= lift;
    return true;
  }

  /// The boat, while the ladybug's bounce has not run out: on a box contact the bounce loses a
  /// step (never below the threshold), both speeds are multiplied by it and the ladybug takes
  /// half the boat's drift. The factors run 1.1, 0.7, 0.3, 0.1; then the boat lets it through.
  /// True on a contact.
  template <class Boat, class Bug>
  static bool BounceOffBoat(const Boat& boat, Bug& bug) {
    if (bug.bounceRate == bug.bounceThreshold || Collisions::ResolveCollisionMTD(boat, bug) == Collisions::EmptyPoint)
      return false;
    if (bug.bounceRate - bug.bounceStep < bug.bounceThreshold) bug.bounceStep = bug.bounceRate - bug.bounceThreshold;
    bug.bounceRate -= bug.bounceStep;
    bug.Velocity = bug.Velocity * bug.bounceRate;
    bug.Velocity.x += boat.Velocity.x / 2;
    return true;
  }

  /// The side walls: a ladybug past one is put back against it, its horizontal speed
  /// reversed. True when it met a wall.
  template <class Bug>
  static bool Walls(Bug& bug) {
    const double half = bug.width() / 2;
    bool met = false;
    if (bug.Pos.x < LeftWall + half) {
      bug.Pos.x = LeftWall + half;
      bug.Velocity.x = -bug.Velocity.x;
      met = true;
    }
    if (bug.Pos.x > RightWall - half) {
      bug.Pos.x = RightWall - half;
      bug.Velocity.x = -bug.Velocity.x;
      met = true;
    }
    return met;
  }

  /// The ladybug is below the water line.
  template <class Bug>
  [[nodiscard]] static bool InWater(const Bug& bug) {
    return bug.Pos.y > WaterY;
  }
};
