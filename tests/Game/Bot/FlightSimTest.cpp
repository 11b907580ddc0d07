// The bot's copy of the ladybug's flight: what a throw gathers on its way, and what turns it
// (walls, teleports, a net's hoop and rim, the boat), on hand-made snapshots of a bay.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "Game/Bot/FlightSim.hpp"

namespace {

using Kind = FlightSim::Target::Kind;

FlightSim::Target target(Kind kind, rt::Rect box) {
  FlightSim::Target t;
  t.kind = kind;
  t.box = box;
  t.pos = {box.x + box.width / 2, box.y + box.height / 2};
  if (kind == Kind::Net) t.life = 3;
  return t;
}

rt::Point thrown(double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return rt::Point{std::cos(a), std::sin(a)} * 14;
}

/// The hero stands in the boat on the water line.
constexpr double HeroY = 480;

}  // namespace

TEST(FlightSimTest, WhatAThrowGathersOnItsWay) {
  struct Case {
    std::string what;
    double fromX, aim;
    rt::Rect flower;
    int flowers;
  };
  const Case cases[] = {
      {"a flower straight above, on the way up", 400, -90, {390, -100, 20, 20}, 1},
      // A throw of 14 rises about 1200 units: from the water line up to y -727.
      {"a flower above the throw's reach", 400, -90, {390, -900, 20, 20}, 0},
      {"a flower to the side of the flight", 400, -90, {500, -100, 20, 20}, 0},
      // Thrown up and to the right from near the wall, the ladybug comes back across the bay;
      // without the wall it would leave the screen.
      {"a flower that only the wall's rebound reaches", 700, -80, {440, -800, 60, 1280}, 1},
  };
  for (const Case& c : cases) {
    FlightSim sim;
    sim.targets = {target(Kind::Flower, c.flower)};
    const FlightSim::Result r = sim.Fly({c.fromX, HeroY}, thrown(c.aim));
    EXPECT_EQ(r.flowers, c.flowers) << c.what;
    EXPECT_GT(r.frames, 0) << c.what;
  }
}

TEST(FlightSimTest, TheFlightSplashesDownWhereTheThrowWouldLand) {
  FlightSim sim;
  const FlightSim::Result up = sim.Fly({400, HeroY}, thrown(-90));
  // Up 70 frames and down again past the water line (y 535): about 145 frames of 25 ms.
  EXPECT_NEAR(up.frames, 145, 5);
  // On 25 ms frames the apex is y -727.5: a flower centred at -845 is missed by 117.5.
  sim.targets = {target(Kind::Flower, {390, -855, 20, 20})};
  EXPECT_NEAR(sim.Fly({400, HeroY}, thrown(-90)).nearest, 117.5, 1);
}

TEST(FlightSimTest, ATeleportCarriesTheLadybugToItsExitAndTheExitDoesNotSendItBack) {
  FlightSim sim;
  sim.targets = {target(Kind::Flower, {590, -900, 20, 20})};
  EXPECT_EQ(sim.Fly({400, HeroY}, thrown(-90)).flowers, 0);

  FlightSim::Teleport low, high;
  low.box = {390, 100, 20, 20};
  low.exitPos = {600, -600};
  low.exit = 1;
  high.box = {590, -610, 20, 20};
  high.exitPos = {400, 110};
  high.exit = 0;
  sim.teleports = {low, high};
  EXPECT_EQ(sim.Fly({400, HeroY}, thrown(-90)).flowers, 1);

  // A discharged teleport takes nothing.
  sim.teleports[0].charged = false;
  EXPECT_EQ(sim.Fly({400, HeroY}, thrown(-90)).flowers, 0);
}

TEST(FlightSimTest, AFallingLadybugScoresThroughTheHoopAndBouncesOffTheRim) {
  // Thrown straight up it passes the net rising (untouched) and meets it again falling.
  const double plain = FlightSim().Fly({400, HeroY}, thrown(-90)).frames;
  struct Case {
    std::string what;
    double netX;
    int baskets;
    bool bounced;
  };
  const Case cases[] = {
      {"22 off the centre: through the hoop", 422, 1, false},
      {"30 off the centre: off the rim", 430, 0, true},
  };
  for (const Case& c : cases) {
    FlightSim sim;
    sim.targets = {target(Kind::Net, {c.netX - 40, -310, 80, 20})};
    const FlightSim::Result r = sim.Fly({400, HeroY}, thrown(-90));
    EXPECT_EQ(r.extras, c.baskets) << c.what;
    EXPECT_EQ(r.frames > plain + 20, c.bounced) << c.what;
  }
}

TEST(FlightSimTest, TheBoatBouncesALadybugThatFallsBackOnIt) {
  FlightSim sim;
  const int plain = sim.Fly({400, HeroY}, thrown(-90)).frames;
  sim.boat.Pos = {400, HeroY};
  sim.boat.w = 120;
  sim.boat.h = 60;
  sim.boat.active = true;
  // Launched from inside the boat's box, it is not bounced on its way up (the first 500 ms).
  EXPECT_GT(sim.Fly({400, HeroY}, thrown(-90)).frames, plain + 50);
}
