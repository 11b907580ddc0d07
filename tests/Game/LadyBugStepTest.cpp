// The flying ladybug's own motion rules, tried on small stand-ins: the boat's bounce that fades
// in four steps and passes on half the boat's drift, the once-only lift of the basket and the
// heroine, the side walls and the water line.

#include "Game/LadyBugStep.hpp"

#include <gtest/gtest.h>

#include "Runtime/Core/Point.hpp"

namespace {

struct Bug {
  rt::Point Pos, Velocity;
  double w = 20, h = 20;
  double bounceRate = LadyBugStep::BounceStart, bounceStep = LadyBugStep::BounceStep,
         bounceThreshold = LadyBugStep::BounceLast;
  [[nodiscard]] double width() const { return w; }
  [[nodiscard]] double height() const { return h; }
};

struct Box {
  rt::Point Pos, Velocity;
  double w = 100, h = 40;
  [[nodiscard]] double width() const { return w; }
  [[nodiscard]] double height() const { return h; }
};

}  // namespace

TEST(LadyBugStepTest, TheBoatBouncesFourTimesLessEachTimeThenLetsTheLadybugThrough) {
  Box boat{{400, 500}, {6, 0}};
  Bug bug;
  // Each time it falls 5 into the deck, straight down at 10.
  const double factors[] = {1.1, 0.7000000000000001, 0.30000000000000004, 0.1};
  for (const double factor : factors) {
    bug.Pos = {400, 475};
    bug.Velocity = {0, 10};
    ASSERT_TRUE(LadyBugStep::BounceOffBoat(boat, bug)) << factor;
    EXPECT_EQ(bug.bounceRate, factor);
    EXPECT_DOUBLE_EQ(bug.Velocity.y, -10 * factor);  // pushed up off the deck, reversed
    EXPECT_DOUBLE_EQ(bug.Velocity.x, 3);             // half the boat's drift
    EXPECT_DOUBLE_EQ(bug.Pos.y, 470);                // out on top of the deck
  }
  // The fifth touch changes nothing.
  bug.Pos = {400, 475};
  bug.Velocity = {0, 10};
  EXPECT_FALSE(LadyBugStep::BounceOffBoat(boat, bug));
  EXPECT_EQ(bug.Pos, (rt::Point{400, 475}));
  EXPECT_EQ(bug.Velocity, (rt::Point{0, 10}));

  // Clear of the boat: no bounce, and the bounce is not spent.
  Bug apart;
  apart.Pos = {100, 300};
  apart.Velocity = {2, 5};
  EXPECT_FALSE(LadyBugStep::BounceOffBoat(boat, apart));
  EXPECT_EQ(apart.bounceRate, LadyBugStep::BounceStart);
  EXPECT_EQ(apart.Velocity, (rt::Point{2, 5}));
}

TEST(LadyBugStepTest, ABumpLiftsTheVerticalSpeedOnlyOnContact) {
  const Box basket{{700, 480}, {}, 60, 60};
  Bug bug;
  bug.Pos = {700, 445};  // its bottom 5 into the basket's top
  bug.Velocity = {1, 8};
  EXPECT_TRUE(LadyBugStep::Bump(basket, bug, LadyBugStep::BasketLift));
  EXPECT_DOUBLE_EQ(bug.Velocity.y, -8 * 1.1);
  EXPECT_DOUBLE_EQ(bug.Pos.y, 440);
  EXPECT_DOUBLE_EQ(bug.Velocity.x, 1);

  bug.Pos = {500, 445};
  bug.Velocity = {1, 8};
  EXPECT_FALSE(LadyBugStep::Bump(basket, bug, LadyBugStep::BasketLift));
  EXPECT_EQ(bug.Velocity, (rt::Point{1, 8}));
}

TEST(LadyBugStepTest, TheWallsPutTheLadybugBackAndReverseItsSidewaysSpeed) {
  struct Case {
    double x, vx;
    bool met;
    double afterX, afterVx;
  };
  // A ladybug 20 wide: its centre stays within 10 of either wall.
  const Case cases[] = {
      {5, -3, true, 10, 3},    {10, -3, false, 10, -3}, {400, 4, false, 400, 4},
      {790, 3, false, 790, 3}, {795, 3, true, 790, -3}, {-50, 2, true, 10, -2},
  };
  for (const Case& c : cases) {
    Bug bug;
    bug.Pos = {c.x, 100};
    bug.Velocity = {c.vx, 1};
    EXPECT_EQ(LadyBugStep::Walls(bug), c.met) << c.x;
    EXPECT_EQ(bug.Pos, (rt::Point{c.afterX, 100})) << c.x;
    EXPECT_EQ(bug.Velocity, (rt::Point{c.afterVx, 1})) << c.x;
  }
}

TEST(LadyBugStepTest, TheWaterBeginsJustBelowItsLine) {
  Bug bug;
  bug.Pos = {400, LadyBugStep::WaterY};
  EXPECT_FALSE(LadyBugStep::InWater(bug));
  bug.Pos.y += 0.01;
  EXPECT_TRUE(LadyBugStep::InWater(bug));
}
