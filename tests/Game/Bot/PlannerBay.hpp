#pragma once
// What the planner's tests throw at: a flower of 20 units square on a hand-made snapshot of the
// bay, and the hero's throw strength.

#include "Game/Bot/FlightSim.hpp"

namespace plannertest {

inline FlightSim::Target flower(double x, double y) {
  FlightSim::Target t;
  t.box = {x - 10, y - 10, 20, 20};
  t.pos = {x, y};
  return t;
}

inline constexpr double Strength = 14;

}  // namespace plannertest
