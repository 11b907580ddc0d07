#include "Game/Bot/ThrowSearch.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

rt::Point direction(double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return {std::cos(a), std::sin(a)};
}

}  // namespace

ThrowSearch::ThrowSearch(std::vector<double> places, double y, double strength, double step)
    : places_(std::move(places)), y_(y), strength_(strength), step_(step) {
  if (!places_.empty()) startPlace();
}

bool ThrowSearch::Run(FlightSim& sim, long frames) {
  long flown = 0;
  while (!Done() && flown < frames) flown += advance(sim);
  return Done();
}

void ThrowSearch::startPlace() {
  here_ = {};
  here_.x = places_[place_];
  here_.result.nearest = 1e300;
  any_ = false;
  bandFlowers_ = -1;
  bandStart_ = ThrowPlanner::LowestAim;
  bandResult_ = {};
  pass_ = Pass::Bands;
  aim_ = ThrowPlanner::LowestAim;
}

long ThrowSearch::advance(FlightSim& sim) {
  if (aim_ > ThrowPlanner::HighestAim + 1e-9) {
    endPass();
    return 0;
  }
  const FlightSim::Result r = sim.Fly({here_.x, y_}, direction(aim_) * strength_);
  if (pass_ == Pass::Bands) {
    if (r.flowers != bandFlowers_) {
      closeBand(aim_);
      bandFlowers_ = r.flowers;
      bandStart_ = aim_;
      bandResult_ = r;
    } else if (r.nearest < bandResult_.nearest || r.extras > bandResult_.extras) {
      bandResult_.nearest = std::min(bandResult_.nearest, r.nearest);
      bandResult_.extras = std::max(bandResult_.extras, r.extras);
    }
  } else if (r.nearest < closest_) {
    closest_ = r.nearest;
    here_.aim = aim_;
    here_.result = r;
  }
  // The aims are stepped by adding, as a sweep always has, so a sliced search tries exactly
  // the aims of one run through.
  aim_ += step_;
  return std::max(r.frames, 1);
}

void ThrowSearch::closeBand(double end) {
  if (bandFlowers_ < 0) return;
  ThrowPlanner::Throw t;
  t.x = here_.x;
  t.band = end - bandStart_;
  t.aim = bandStart_ + t.band / 2;
  t.result = bandResult_;
  t.result.flowers = bandFlowers_;
  if (!any_ || t.Value() > here_.Value()) here_ = t;
  any_ = true;
}

void ThrowSearch::endPass() {
  if (pass_ == Pass::Bands) {
    closeBand(ThrowPlanner::HighestAim + step_);
    // A band that gathers nothing is aimed at its closest pass, not its middle: sweep again.
    if (here_.result.flowers == 0) {
      pass_ = Pass::Closest;
      closest_ = 1e300;
      aim_ = ThrowPlanner::LowestAim;
      return;
    }
  }
  // Going elsewhere is worth it only for a better throw, not an equal one.
  if (place_ == 0 || here_.Value() > best_.Value() + 1e-9) best_ = here_;
  if (++place_ < places_.size()) startPlace();
}
