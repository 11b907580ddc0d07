/*
 * Checks that a VerletPoint keeps its speed as the gap between its position and its previous
 * position, and that it stays put unless other code moves it. Plain tests call the point directly;
 * the Scene test runs frames with the point added to the camera.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Objects/SceneFixture.hpp"
#include "Engine/Verlet/VerletPoint.hpp"

using enginetest::Scene;

TEST(VerletPoint, StartsAtRestWhereItWasMade) {
  VerletPoint p(90, 230);
  EXPECT_EQ(p.Pos, (rt::Point{90, 230}));
  EXPECT_EQ(p._oldX, 90);
  EXPECT_EQ(p._oldY, 230);
  EXPECT_EQ(p.vx(), 0);
  EXPECT_EQ(p.vy(), 0);
  EXPECT_FALSE(p.Constrain);
  EXPECT_FALSE(p.isFixed);
  EXPECT_EQ(p.Mass, 1);
}

TEST(VerletPoint, ImpliedVelocityIsWhatWasWritten) {
  VerletPoint p(10, 20);
  p.vx(3);
  p.vy(-1.5);
  EXPECT_EQ(p.vx(), 3);
  EXPECT_EQ(p.vy(), -1.5);
  // Writing a velocity moves the old position and leaves Pos alone: 10 - 3 = 7 and 20 + 1.5 =
  // 21.5.
  EXPECT_EQ(p._oldX, 7);
  EXPECT_EQ(p._oldY, 21.5);
  p.Pos = {15, 20};  // moving the point changes what it implies
  EXPECT_EQ(p.vx(), 8);
}

TEST(VerletPoint, ConstrainClampsIntoTheAreaEdgesIncluded) {
  const rt::Rect screen{0, 0, 800, 600};
  struct Case {
    rt::Point at, after;
  };
  const Case cases[] = {
      {{900, -10}, {800, 0}},
      {{-5, 700}, {0, 600}},
      {{400, 300}, {400, 300}},
      {{800, 600}, {800, 600}},
  };
  for (const Case& c : cases) {
    VerletPoint p(c.at.x, c.at.y);
    p.constrain(screen);
    EXPECT_EQ(p.Pos, c.after) << c.at.x << "," << c.at.y;
  }
}

TEST_F(Scene, VerletPointDoesNotMoveByItselfAndRunsNoHook) {
  auto p = std::make_shared<VerletPoint>(90, 180);
  p->Velocity = {3, -2};
  p->Acceleration = {0, 0.02};
  p->ApplyImpulse(5, 5);
  // This area excludes the point, so a frame that applied it would show as a changed Pos.
  p->Constrain = rt::Rect{0, 0, 10, 10};
  int hookRuns = 0;
  p->CreateUpdateObject().OnUpdate = [&] { ++hookRuns; };
  cam->Add(p);
  frames(20);
  EXPECT_EQ(p->Pos, (rt::Point{90, 180}));
  EXPECT_EQ(p->Shift, (rt::Point{0, 0}));
  EXPECT_EQ(hookRuns, 0);
}

TEST(VerletPoint, RenderDrawsABlackDotOfRadiusFourAtPos) {
  VerletPoint p(50, 60);
  rt::Graphics g;
  p.render(g);
  ASSERT_EQ(g.paths().size(), 1u);
  EXPECT_EQ(g.paths()[0].fill.color, 0x000000u);
  // The box starts at 50 - 4 and 60 - 4 and is 8 wide.
  EXPECT_EQ(g.bounds(), (rt::Rect{46, 56, 8, 8}));
}
