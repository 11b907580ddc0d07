// Choosing the bot's throw: the aim from where the boat is, the place along the water it should
// go to first, and the closest pass when nothing can be gathered.

#include <gtest/gtest.h>

#include "Game/Bot/FlightSim.hpp"
#include "Game/Bot/ThrowPlanner.hpp"
#include "PlannerBay.hpp"

using plannertest::flower;
using plannertest::Strength;

TEST(ThrowPlannerTest, AimsAtTheFlowersFromWhereTheBoatIs) {
  FlightSim sim;
  sim.targets = {flower(400, -300)};
  const ThrowPlanner::Throw t = ThrowPlanner().BestAt(sim, {400, 480}, Strength);
  EXPECT_EQ(t.result.flowers, 1);
  EXPECT_NEAR(t.aim, -90, 2);
  EXPECT_GT(t.band, 0);
  EXPECT_EQ(t.x, 400);  // from where the boat is
}

TEST(ThrowPlannerTest, PrefersTheThrowThatGathersMore) {
  FlightSim sim;
  // Two flowers in a row straight above; the one to the side is out of reach.
  sim.targets = {flower(400, -200), flower(400, -400), flower(150, -900)};
  const ThrowPlanner::Throw t = ThrowPlanner().BestAt(sim, {400, 480}, Strength);
  EXPECT_EQ(t.result.flowers, 2);
  EXPECT_NEAR(t.aim, -90, 2);
}

TEST(ThrowPlannerTest, SendsTheBoatToAPlaceFromWhichAFlowerOutOfReachCanBeGathered) {
  FlightSim sim;
  sim.boat.w = 100;
  // Near the top of a throw's reach (y -727 straight up): a throw that must also cover the 500
  // units from x 150 tops out 35 lower.
  sim.targets = {flower(650, -735)};
  ThrowPlanner planner;
  EXPECT_EQ(planner.BestAt(sim, {150, 480}, Strength).result.flowers, 0);
  const ThrowPlanner::Throw t = planner.Best(sim, {150, 480}, Strength);
  EXPECT_EQ(t.result.flowers, 1);
  EXPECT_GT(t.x, 400);
  // Once there, the fine sweep finds the throw as well.
  EXPECT_EQ(planner.BestAt(sim, {t.x, 480}, Strength).result.flowers, 1);
}

TEST(ThrowPlannerTest, WithNothingInReachAimsAtTheClosestPass) {
  FlightSim sim;
  sim.targets = {flower(400, -2000)};
  const ThrowPlanner::Throw t = ThrowPlanner().BestAt(sim, {400, 480}, Strength);
  EXPECT_EQ(t.result.flowers, 0);
  EXPECT_NEAR(t.aim, -90, 1);
}
