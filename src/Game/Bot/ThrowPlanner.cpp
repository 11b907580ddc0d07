#include "Game/Bot/ThrowPlanner.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

rt::Point direction(double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return {std::cos(a), std::sin(a)};
}

}  // namespace

double ThrowPlanner::Throw::Value() const {
  // A whole flower outweighs any sureness, which grows with the band and nears half a flower;
  // closeness only breaks ties between throws that gather nothing.
  const double sure = 0.5 * band / (band + SureBand);
  const double near = result.flowers == 0 ? 0.09 / (1 + result.nearest / 100) : 0;
  return result.flowers + sure + near + result.extras * 0.01;
}

ThrowPlanner::Throw ThrowPlanner::BestAt(FlightSim& sim, rt::Point from, double strength, double step) const {
  Throw best;
  best.x = from.x;
  best.result.nearest = 1e300;
  bool any = false;
  // Walk the aims; a band is a run of neighbouring aims that gather the same number of flowers.
  int bandFlowers = -1;
  double bandStart = LowestAim;
  FlightSim::Result bandResult;
  const auto closeBand = [&](double end) {
    if (bandFlowers < 0) return;
    Throw t;
    t.x = from.x;
    t.band = end - bandStart;
    t.aim = bandStart + t.band / 2;
    t.result = bandResult;
    t.result.flowers = bandFlowers;
    if (!any || t.Value() > best.Value()) best = t;
    any = true;
  };
  for (double aim = LowestAim; aim <= HighestAim + 1e-9; aim += step) {
    const FlightSim::Result r = sim.Fly(from, direction(aim) * strength);
    if (r.flowers != bandFlowers) {
      closeBand(aim);
      bandFlowers = r.flowers;
      bandStart = aim;
      bandResult = r;
    } else if (r.nearest < bandResult.nearest || r.extras > bandResult.extras) {
      bandResult.nearest = std::min(bandResult.nearest, r.nearest);
      bandResult.extras = std::max(bandResult.extras, r.extras);
    }
  }
  closeBand(HighestAim + step);
  // A band that gathers nothing is aimed at its closest pass, not its middle.
  if (best.result.flowers == 0) {
    double closest = 1e300;
    for (double aim = LowestAim; aim <= HighestAim + 1e-9; aim += step) {
      const FlightSim::Result r = sim.Fly(from, direction(aim) * strength);
      if (r.nearest < closest) {
        closest = r.nearest;
        best.aim = aim;
        best.result = r;
      }
    }
  }
  return best;
}

ThrowPlanner::Throw ThrowPlanner::Best(FlightSim& sim, rt::Point from, double strength) const {
  Throw best = BestAt(sim, from, strength, CoarseStep);
  const double half = sim.boat.w / 2 + 5;
  for (double x = half; x <= 800 - half; x += PlaceStep) {
    const Throw t = BestAt(sim, {x, from.y}, strength, CoarseStep);
    // Going elsewhere is worth it only for a better throw, not an equal one.
    if (t.Value() > best.Value() + 1e-9) best = t;
  }
  return best;
}
