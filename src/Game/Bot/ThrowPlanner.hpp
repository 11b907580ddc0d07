#pragma once
// Chooses the bot's next throw by trying candidates on the flight copy: for a place of the boat,
// every aim up into the sky in small steps; for the whole bay, a coarser sweep at places along
// the water. The best throw gathers the most flowers; among equals, the one in the middle of the
// widest band of aims that gather as many (so a flight that strays a little still gathers
// them), then the one nearest the boat. When no throw reaches a flower, the one that comes
// closest to one.
//
//   ThrowPlanner planner;
//   ThrowPlanner::Throw t = planner.Best(sim, boat->Pos, hero->Strength);   // where to go
//   t = planner.BestAt(sim, boat->Pos, hero->Strength);                     // once there
//
// Best and BestAt choose at once; in play the bot makes the same choices a slice a frame, through
// the searches (ThrowSearch) that Search and SearchAt start.

#include "Game/Bot/FlightSim.hpp"
#include "Runtime/Core/Point.hpp"

class ThrowSearch;

class ThrowPlanner {
 public:
  /// Aims tried, in degrees from the right, y down: -90 is straight up.
  static constexpr double LowestAim = -178, HighestAim = -2;
  /// Steps of the aim sweep, in degrees: fine once the boat is in place, coarse over the bay.
  static constexpr double FineStep = 0.1, CoarseStep = 0.5;
  /// Places along the water tried by the coarse sweep, this far apart.
  static constexpr double PlaceStep = 50;
  /// A band of aims this wide (degrees) is half as sure as a band can be.
  static constexpr double SureBand = 0.8;

  struct Throw {
    double x = 0;      ///< where the boat throws from
    double aim = -90;  ///< degrees
    FlightSim::Result result;
    double band = 0;  ///< width of the band of aims that gather as many flowers, degrees
    /// Ranks throws: more flowers, a wider band, then closer to a flower.
    [[nodiscard]] double Value() const;
  };

  /// The best throw from the boat where it is (`from`: the hero's position).
  [[nodiscard]] Throw BestAt(FlightSim& sim, rt::Point from, double strength, double step = FineStep) const;
  /// The best throw over places along the water the boat can reach (its width keeps it off the
  /// edges), the place the boat is at included.
  [[nodiscard]] Throw Best(FlightSim& sim, rt::Point from, double strength) const;

  /// The search that BestAt runs through, to be run a slice at a time.
  [[nodiscard]] ThrowSearch SearchAt(rt::Point from, double strength, double step = FineStep) const;
  /// The search that Best runs through (the places depend on the boat of `sim`).
  [[nodiscard]] ThrowSearch Search(const FlightSim& sim, rt::Point from, double strength) const;
};
