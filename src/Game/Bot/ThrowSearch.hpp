#pragma once
// The bot's choice of a throw, made a slice at a time so that it never holds up a frame. A
// search tries, place by place, every aim of its sweep on the flight copy (see ThrowPlanner for
// what makes a throw best); each call of Run flies candidates until it has simulated a given
// number of ladybug frames, then stops where it is and goes on from there at the next call.
// A slice is measured in simulated frames, never in time, so the bot chooses the same throw at
// the same game frame on any machine and on any clock.
//
//   ThrowSearch search = planner.Search(sim, hero->Pos, hero->Strength);   // over the bay
//   ...every frame:
//   if (search.Run(sim, ThrowSearch::SliceFrames)) Aim(search.Best());
//
// The flight copy must stay as it was captured while the search runs.

#include <cstddef>
#include <vector>

#include "Game/Bot/FlightSim.hpp"
#include "Game/Bot/ThrowPlanner.hpp"
#include "Runtime/Core/Point.hpp"

class ThrowSearch {
 public:
  /// Simulated ladybug frames a frame of the game spends on the search: a few milliseconds.
  static constexpr long SliceFrames = 30000;

  /// A search that is over and found nothing (Best is a straight-up throw that gathers nothing).
  ThrowSearch() = default;
  /// Sweeps the aims at every x of `places` in turn (the first is where the boat is; another
  /// place wins only with a better throw), from height `y`, `step` degrees apart.
  ThrowSearch(std::vector<double> places, double y, double strength, double step);

  /// Flies candidates until `frames` ladybug frames have been simulated or the search is over
  /// (a flight started is flown to its end). True once it is over.
  bool Run(FlightSim& sim, long frames);
  [[nodiscard]] bool Done() const { return place_ >= places_.size(); }
  /// The best throw of the places swept so far; the search's answer once it is over.
  [[nodiscard]] const ThrowPlanner::Throw& Best() const { return best_; }

 private:
  enum class Pass { Bands, Closest };

  void startPlace();
  /// One flight of the sweep, or the step past its end; the frames it flew.
  long advance(FlightSim& sim);
  void closeBand(double end);
  void endPass();

  std::vector<double> places_;
  double y_ = 0, strength_ = 0, step_ = ThrowPlanner::FineStep;
  std::size_t place_ = 0;
  Pass pass_ = Pass::Bands;
  double aim_ = ThrowPlanner::LowestAim;
  // The place under way: its best throw, and the band of aims being walked. A band is a run of
  // neighbouring aims that gather the same number of flowers.
  ThrowPlanner::Throw here_;
  bool any_ = false;
  int bandFlowers_ = -1;
  double bandStart_ = ThrowPlanner::LowestAim;
  FlightSim::Result bandResult_;
  double closest_ = 1e300;  // the closest pass of the second sweep, when nothing is gathered
  ThrowPlanner::Throw best_;
};
