/*
 * Checks the spring behind a water sample: its resting values, single steps worked by hand, long
 * runs with and without damping, and leaving the display.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/Simulations/Water/SpringParticle.hpp"
#include "Runtime/Display/Sprite.hpp"

// The fields start from other values, so the checks show that Init overwrites them.
TEST(SpringParticle, InitGivesTheRestingSpring) {
  SpringParticle s;
  s.Velocity = {1, 2};
  s.Acc = {3, 4};
  s.Stiffness = 1;
  s.Damping = 0;
  s.Dt = 1;
  s.Init();
  EXPECT_EQ(s.Velocity, (rt::Point{0, 0}));
  EXPECT_EQ(s.Acc, (rt::Point{0, 0}));
  EXPECT_EQ(s.Stiffness, 20);
  EXPECT_EQ(s.Damping, 0.8);
  EXPECT_EQ(s.Dt, 1.0 / 40);
}

TEST(SpringParticle, StepUsesTheNewVelocityForThePosition) {
  // A step of 80 ms is h = 80 / 800 = 0.1.
  SpringParticle s;
  // The pull is -20 * 10 = -200, the velocity -200 * 0.1 = -20 and the position 10 - 2 = 8. The
  // second step gives -160 + 16 = -144, then -34.4, then 4.56.
  s.Init();
  s.setPosition(3, 10);
  s.EquPos = {3, 0};
  s.UpdateParams(80);
  EXPECT_DOUBLE_EQ(s.Acc.y, -200);
  EXPECT_DOUBLE_EQ(s.Velocity.y, -20);
  EXPECT_DOUBLE_EQ(s.y(), 8);
  s.UpdateParams(80);
  EXPECT_DOUBLE_EQ(s.Acc.y, -20 * 8 - 0.8 * -20);
  EXPECT_DOUBLE_EQ(s.Velocity.y, -34.4);
  EXPECT_DOUBLE_EQ(s.y(), 4.56);
  // Nothing pushed it sideways.
  EXPECT_EQ(s.x(), 3);
  EXPECT_EQ(s.Velocity.x, 0);
}

TEST(SpringParticle, UndampedSwingNeitherGrowsNorDiesAndDampedSwingComesToRest) {
  struct Case {
    double damping;
    double lowestPeakAfter;  // of the last 2000 steps
    double highestPeak;
  };
  // The swing starts 5 from rest. Undamped, it must still reach 4.5 late on and never pass 5.25;
  // damped, it must not exceed its start and must fade out.
  const Case cases[] = {{0, 4.5, 5.25}, {0.8, 0, 5.0}};
  for (const Case& c : cases) {
    SpringParticle s;
    s.Init();
    s.Damping = c.damping;
    s.setPosition(0, 505 + 5);
    s.EquPos = {0, 505};
    double peak = 0, latePeak = 0;
    for (int i = 0; i < 20000; ++i) {
      s.UpdateParams(1000.0 / 150);
      peak = std::max(peak, std::fabs(s.y() - 505));
      if (i >= 18000) latePeak = std::max(latePeak, std::fabs(s.y() - 505));
    }
    EXPECT_LE(peak, c.highestPeak) << c.damping;
    if (c.damping == 0)
      EXPECT_GE(latePeak, c.lowestPeakAfter);
    else
      EXPECT_LT(latePeak, 1e-6);
  }
}

TEST(SpringParticle, RemoveDetachesFromADisplayParent) {
  auto parent = std::make_shared<rt::Sprite>();
  auto s = std::make_shared<SpringParticle>();
  parent->addChild(s);
  s->Remove();
  EXPECT_EQ(s->parent(), nullptr);
  EXPECT_EQ(parent->numChildren(), 0u);
  s->Remove();  // no parent: nothing to do
}
