// The bot's choice made a slice at a time: however finely it is sliced, it chooses exactly the
// throw the planner chooses at once, for a flower in reach, one reached only from elsewhere in
// the bay, and nothing in reach at all; and a slice stops once its flying is done.

#include "Game/Bot/ThrowSearch.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "Game/Bot/FlightSim.hpp"
#include "Game/Bot/ThrowPlanner.hpp"
#include "PlannerBay.hpp"

namespace {

using plannertest::flower;
using plannertest::Strength;

constexpr rt::Point From{150, 480};

void expectSameThrow(const ThrowPlanner::Throw& sliced, const ThrowPlanner::Throw& once, const char* what) {
  EXPECT_EQ(sliced.x, once.x) << what;
  EXPECT_EQ(sliced.aim, once.aim) << what;
  EXPECT_EQ(sliced.band, once.band) << what;
  EXPECT_EQ(sliced.result.flowers, once.result.flowers) << what;
  EXPECT_EQ(sliced.result.nearest, once.result.nearest) << what;
  EXPECT_EQ(sliced.result.frames, once.result.frames) << what;
}

}  // namespace

TEST(ThrowSearchTest, ASlicedSearchChoosesExactlyTheThrowOfOneRunThrough) {
  struct Case {
    const char* what;
    std::vector<FlightSim::Target> targets;
  };
  const Case cases[] = {
      {"two flowers in reach", {flower(150, -200), flower(180, -400)}},
      {"a flower reached only from elsewhere", {flower(650, -735)}},
      {"nothing in reach: the closest pass", {flower(400, -2000)}},
  };
  const ThrowPlanner planner;
  for (const Case& c : cases) {
    FlightSim sim;
    sim.boat.w = 100;
    sim.targets = c.targets;
    const ThrowPlanner::Throw here = planner.BestAt(sim, From, Strength, ThrowPlanner::CoarseStep);
    const ThrowPlanner::Throw bay = planner.Best(sim, From, Strength);

    // Slices of a few flights each, so that every sweep, band and pass is cut somewhere.
    ThrowSearch at = planner.SearchAt(From, Strength, ThrowPlanner::CoarseStep);
    ThrowSearch over = planner.Search(sim, From, Strength);
    int slices = 0;
    while (!at.Run(sim, 700)) ++slices;
    EXPECT_GT(slices, 10) << c.what;
    while (!over.Run(sim, 700)) ++slices;
    expectSameThrow(at.Best(), here, c.what);
    expectSameThrow(over.Best(), bay, c.what);
    EXPECT_TRUE(over.Done()) << c.what;
  }
}

TEST(ThrowSearchTest, ASliceStopsOnceItHasFlownItsShare) {
  FlightSim sim;
  sim.targets = {flower(400, -300)};
  // Every aim of the sweep flown one by one: a share of one frame is one flight a slice.
  ThrowSearch search = ThrowPlanner().SearchAt({400, 480}, Strength, ThrowPlanner::CoarseStep);
  int slices = 0;
  while (!search.Run(sim, 1)) ++slices;
  const int aims = int((ThrowPlanner::HighestAim - ThrowPlanner::LowestAim) / ThrowPlanner::CoarseStep) + 1;
  EXPECT_EQ(slices, aims);
  EXPECT_EQ(search.Best().result.flowers, 1);

  // A search over is over: running it again flies nothing and keeps its answer.
  const double aim = search.Best().aim;
  EXPECT_TRUE(search.Run(sim, 1));
  EXPECT_EQ(search.Best().aim, aim);
  // The default search has nothing to try.
  EXPECT_TRUE(ThrowSearch().Done());
}
