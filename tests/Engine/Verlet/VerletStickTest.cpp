#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Engine/Objects/SceneFixture.hpp"
#include "Engine/Verlet/VerletStick.hpp"
#include "Runtime/Core/Random.hpp"
#include "Support/ExpectPoint.hpp"

using enginetest::Scene;
using testsupport::expectPoint;

TEST(VerletStick, OneUpdateMovesEachEndHalfTheErrorAlongTheStick) {
  struct Case {
    const char* what;
    rt::Point a, b;      // where the ends are made
    double length;       // -1: their distance then
    rt::Point bMovedTo;  // where B is before the update
    rt::Point aAfter, bAfter;
  };
  const Case cases[] = {
      {"stretched by 10 along y", {0, 0}, {0, 50}, -1, {0, 60}, {0, 5}, {0, 55}},
      {"squeezed to 30 along x", {0, 0}, {50, 0}, -1, {30, 0}, {-10, 0}, {40, 0}},
      {"given length longer than the ends' distance", {0, 0}, {0, 50}, 100, {0, 50}, {0, -25}, {0, 75}},
      {"at rest length", {0, 0}, {30, 40}, -1, {30, 40}, {0, 0}, {30, 40}},
  };
  for (const Case& c : cases) {
    auto a = std::make_shared<VerletPoint>(c.a.x, c.a.y);
    auto b = std::make_shared<VerletPoint>(c.b.x, c.b.y);
    VerletStick stick(a, b, c.length);
    EXPECT_DOUBLE_EQ(stick._length, c.length == -1 ? rt::Point::distance(c.a, c.b) : c.length) << c.what;
    b->Pos = c.bMovedTo;
    a->Velocity = {10, -5};
    b->Velocity = {1, 2};
    stick.Update(25);
    expectPoint(a->Pos, c.aAfter, c.what);
    expectPoint(b->Pos, c.bAfter, c.what);
    expectPoint(a->Velocity, {8, -4}, c.what);
    expectPoint(b->Velocity, {0.8, 1.6}, c.what);
  }
}

TEST(VerletStick, CoincidentEndsStayPutAndAMissingEndLeavesTheStickIdle) {
  auto a = std::make_shared<VerletPoint>(5, 5);
  auto b = std::make_shared<VerletPoint>(5, 5);
  VerletStick stick(a, b, 10);
  stick.Update(25);
  EXPECT_EQ(a->Pos, (rt::Point{5, 5}));
  EXPECT_EQ(b->Pos, (rt::Point{5, 5}));

  b->Pos = {5, 40};
  b.reset();  // the point is gone; the stick never owned it
  stick.Update(25);
  EXPECT_EQ(a->Pos, (rt::Point{5, 5}));
  rt::Graphics g;
  stick.render(g);
  EXPECT_TRUE(g.empty());
}

TEST_F(Scene, StickDrawsItselfOnItsLayerOnlyWithDebugRender) {
  auto a = add<VerletPoint>({100, 100});
  auto b = add<VerletPoint>({100, 150});
  auto drawn = std::make_shared<VerletStick>(a, b);
  cam->Add(drawn);
  frame();
  const auto& paths = cam->GetLayer("default")->graphics().paths();
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_TRUE(paths[0].stroke);
  EXPECT_EQ(paths[0].stroke->width, 1);
  EXPECT_EQ(paths[0].stroke->paint.color, 0xFFFF00u);
  EXPECT_EQ(cam->GetLayer("default")->graphics().bounds(), (rt::Rect{99.5, 99.5, 1, 51}));

  cam->GetLayer("default")->graphics().clear();
  drawn->EnableDebugRender = false;
  frame();
  EXPECT_TRUE(cam->GetLayer("default")->graphics().empty());
}

namespace {

// A chain of points 50 apart joined by sticks, updated by the camera like the level
// selection's columns.
struct Chain : Scene {
  std::vector<std::shared_ptr<VerletPoint>> points;
  std::vector<std::shared_ptr<VerletStick>> sticks;

  void build(int count, rt::Point top, rt::Point step) {
    for (int i = 0; i < count; ++i) {
      points.push_back(add<VerletPoint>(top + step * i));
      if (i > 0) {
        sticks.push_back(std::make_shared<VerletStick>(points[std::size_t(i - 1)], points.back()));
        sticks.back()->EnableDebugRender = false;
        cam->Add(sticks.back());
      }
    }
  }
  [[nodiscard]] double worstLengthError() const {
    double worst = 0;
    for (const auto& s : sticks)
      worst = std::max(worst, std::fabs(rt::Point::distance(s->_pointA.lock()->Pos, s->_pointB.lock()->Pos) - 50));
    return worst;
  }
  // The engine's points do not move by themselves; something else has to (the level selection
  // does by hand). The test plays that part with a plain damped Verlet step under gravity, so
  // the sticks alone must hold the chain together.
  static void fall(VerletPoint& p, double gravity) {
    const rt::Point now = p.Pos;
    p.Pos += rt::Point{p.vx() * 0.98, p.vy() * 0.98 + gravity};
    p._oldX = now.x;
    p._oldY = now.y;
  }
};

}  // namespace

TEST_F(Chain, SticksKeepTheirLengthThroughManyShakenFrames) {
  build(6, {400, 100}, {0, 50});
  rt::random::seed(7);
  double worstWhileShaken = 0;
  for (int f = 0; f < 400; ++f) {
    for (auto& p : points) p->Pos += rt::Point{(rt::random::next() - 0.5) * 4, (rt::random::next() - 0.5) * 4};
    frame();
    worstWhileShaken = std::max(worstWhileShaken, worstLengthError());
  }
  EXPECT_LT(worstWhileShaken, 4.0);  // never more than the shake itself
  frames(100);
  EXPECT_LT(worstLengthError(), 1e-6);
}

TEST_F(Chain, ChainHeldAtOneEndSettlesHangingStraightDown) {
  const rt::Point anchor{200, 100};
  // A level button's pull, a quarter of the game's gravity 0.08, as a 25 ms frame's step
  // (25 ms times the time scale 0.1, squared).
  const double gravity = 0.25 * 0.08 * (25 * 0.1) * (25 * 0.1);
  build(6, anchor, {50, 0});  // laid out sideways: it swings down and comes to rest
  for (int f = 0; f < 1500; ++f) {
    for (std::size_t i = 1; i < points.size(); ++i) fall(*points[i], gravity);
    frame();
    points[0]->Pos = anchor;  // the bird holds the top
    points[0]->vx(0);
    points[0]->vy(0);
  }
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_NEAR(points[i]->Pos.x, anchor.x, 0.5) << i;
    EXPECT_GT(points[i]->Pos.y, points[i - 1]->Pos.y + 49) << i;
    EXPECT_NEAR(points[i]->vx(), 0, 1e-3) << i;
  }
  // One correction a frame cannot take out the pull that comes back every frame: the sticks
  // give a little, well under ten frames' worth of pull, and hold there.
  EXPECT_LT(worstLengthError(), 10 * gravity);
}
