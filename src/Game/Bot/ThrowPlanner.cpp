/*
 * Turns a boat position into a chosen throw by building a ThrowSearch and, in Best and BestAt,
 * running it to its end in one call. The score that ranks throws is kept here too.
 */
#include "Game/Bot/ThrowPlanner.hpp"

#include <limits>
#include <utility>
#include <vector>

#include "Game/Bot/ThrowSearch.hpp"

// With a band of 0.8 degrees sure is 0.25; it stays below 0.5 however wide the band.
double ThrowPlanner::Throw::Value() const {
  // A whole flower outweighs any sureness, which grows with the band and nears half a flower;
  // closeness only breaks ties between throws that gather nothing.
  const double sure = 0.5 * band / (band + SureBand);
  // At most 0.09; a miss by 100 units gives 0.045.
  const double near = result.flowers == 0 ? 0.09 / (1 + result.nearest / 100) : 0;
  return result.flowers + sure + near + result.extras * 0.01;
}

ThrowSearch ThrowPlanner::SearchAt(rt::Point from, double strength, double step) const {
  return {{from.x}, from.y, strength, step};
}

ThrowSearch ThrowPlanner::Search(const FlightSim& sim, rt::Point from, double strength) const {
  std::vector<double> places{from.x};
  // A boat 100 wide gives half = 55, so places run 55, 105, up to 705.
  const double half = sim.boat.w / 2 + 5;
  for (double x = half; x <= 800 - half; x += PlaceStep) places.push_back(x);
  return {std::move(places), from.y, strength, CoarseStep};
}

ThrowPlanner::Throw ThrowPlanner::BestAt(FlightSim& sim, rt::Point from, double strength, double step) const {
  ThrowSearch search = SearchAt(from, strength, step);
  search.Run(sim, std::numeric_limits<long>::max());
  return search.Best();
}

ThrowPlanner::Throw ThrowPlanner::Best(FlightSim& sim, rt::Point from, double strength) const {
  ThrowSearch search = Search(sim, from, strength);
  search.Run(sim, std::numeric_limits<long>::max());
  return search.Best();
}
