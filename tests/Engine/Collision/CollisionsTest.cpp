/*
 * Checks the Collisions functions against results worked out by hand: box push-out, display-box
 * hits, the box stretched by a mover's last shift, circle contact and pixel overlap. The push-out
 * and circle tests mostly pass bare records, and the display tests build small sprites or game
 * objects. Functions that move their argument are checked for what they must leave alone as well
 * as for what they change. The pixel tests need a draw handler, which their fixture installs for
 * the length of one test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "Engine/Collision/Collisions.hpp"
#include "Engine/Objects/GameObject.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Support/ExpectPoint.hpp"

namespace {

using testsupport::expectPoint;

// A bare box record: all that the push-out test reads.
struct Body {
  // The centre of the box, not its corner: 20 wide at x 55 covers 45 to 65.
  rt::Point Pos;
  double w = 0, h = 0;
  rt::Point Velocity;
  [[nodiscard]] double width() const { return w; }
  [[nodiscard]] double height() const { return h; }
};

// A bare circle record.
struct Ball {
  rt::Point Pos;
  rt::Point Velocity;
  double Radius = 10;
  double Mass = 1;
  // No case sets this, so the circle tests run with an elasticity of 1.
  double Elasticity = 1;
};

// Draws from the sprite's own (0, 0) and then moves the sprite, so x and y are the top left corner
// of the box, unlike the centred Body.
std::shared_ptr<rt::Sprite> rectSprite(double x, double y, double w, double h) {
  auto s = std::make_shared<rt::Sprite>();
  s->graphics().beginFill(0x3377AA);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  s->setPosition(x, y);
  return s;
}

}  // namespace

// ---- push-out

TEST(CollisionsMTD, PushesTheMoverOutAlongTheAxisOfLeastPenetration) {
  // Obstacle: 100 x 100 centred on (0, 0). Mover: 20 x 20, moving (3, 4).
  struct Case {
    const char* what;
    rt::Point moverPos;
    rt::Point translation;
    rt::Point velocityAfter;
  };
  // The half sizes add up to 50 + 10 = 60, and the depth on an axis is 60 less the distance
  // between centres: 60 - 55 = 5 in the first row. The last row has depths 30 on x and 55 on y, so
  // x is the shorter way out. The velocity on the pushed axis changes sign whichever way the mover
  // was going: at x 55 it was already leaving at +3 and still comes out at -3.
  const Case cases[] = {
      {"overlap from the right: pushed +x by 5", {55, 0}, {5, 0}, {-3, 4}},
      {"overlap from the left: pushed -x by 5", {-55, 0}, {-5, 0}, {-3, 4}},
      {"overlap from above: pushed up by 5", {0, -55}, {0, -5}, {3, -4}},
      {"overlap from below: pushed down by 5", {0, 55}, {0, 5}, {3, -4}},
      {"corner, equal depths on both axes: x wins", {55, 55}, {5, 0}, {-3, 4}},
      {"inside, equal depths both ways: toward -x wins", {0, 0}, {-60, 0}, {-3, 4}},
      {"deep on one side only", {30, 5}, {30, 0}, {-3, 4}},
  };
  for (const Case& c : cases) {
    // The obstacle has a velocity of its own so that the checks below would notice if it were
    // altered or mixed into the mover's.
    const Body a{{0, 0}, 100, 100, {7, 7}};
    Body b{c.moverPos, 20, 20, {3, 4}};
    const rt::Point t = Collisions::ResolveCollisionMTD(a, b);
    expectPoint(t, c.translation, c.what);
    expectPoint(b.Pos, c.moverPos + c.translation, c.what);
    expectPoint(b.Velocity, c.velocityAfter, c.what);
    // A real push differs from EmptyPoint, so a caller can tell it from a miss; a push of zero
    // depth is the exception, tested next.
    EXPECT_NE(t, Collisions::EmptyPoint) << c.what;
    expectPoint(a.Pos, {0, 0}, c.what);
    expectPoint(a.Velocity, {7, 7}, c.what);
  }
}

TEST(CollisionsMTD, TouchingEdgesCountAsContactWithAZeroPush) {
  // Depth exactly 0 on the +x side: the push is zero and so equals EmptyPoint, yet the
  // velocity on that axis is still reversed.
  const Body a{{0, 0}, 100, 100, {}};
  // The centres are 60 apart, exactly the sum of the half widths, so the depth is 60 - 60 = 0.
  Body b{{60, 0}, 20, 20, {3, 4}};
  const rt::Point t = Collisions::ResolveCollisionMTD(a, b);
  EXPECT_EQ(t, Collisions::EmptyPoint);
  expectPoint(b.Pos, {60, 0}, "touching");
  expectPoint(b.Velocity, {-3, 4}, "touching");
}

TEST(CollisionsMTD, BoxesApartReturnZeroAndChangeNothing) {
  // One unit beyond the contact distance of 60 on each side in turn, then far off on both axes.
  const rt::Point apart[] = {{61, 0}, {-61, 0}, {0, 61}, {0, -61}, {200, 200}};
  for (const rt::Point& p : apart) {
    const Body a{{0, 0}, 100, 100, {}};
    Body b{p, 20, 20, {3, 4}};
    EXPECT_EQ(Collisions::ResolveCollisionMTD(a, b), Collisions::EmptyPoint) << p.x << "," << p.y;
    expectPoint(b.Pos, p, "apart");
    expectPoint(b.Velocity, {3, 4}, "apart");
  }
}

TEST(CollisionsMTD, GameObjectsUseTheirDisplayedSizeIncludingScale) {
  // The obstacle draws 50 x 50 but is shown at scale 2: its box is 100 x 100.
  auto a = std::make_shared<GameObject>();
  a->graphics().beginFill(0x225588);
  a->graphics().drawRect(-25, -25, 50, 50);
  a->graphics().endFill();
  a->scaleX(2);
  a->scaleY(2);
  auto b = std::make_shared<GameObject>();
  b->graphics().beginFill(0xCC2222);
  b->graphics().drawRect(-10, -10, 20, 20);
  b->graphics().endFill();
  // The same numbers as the first row of the push-out table: 60 - 55 = 5 moves the centre to 60.
  // Had the scale been ignored, the half widths would add up to 35 and the boxes would be apart.
  b->Pos = {55, 0};
  b->Velocity = {3, 4};
  const rt::Point t = Collisions::ResolveCollisionMTD(*a, *b);
  expectPoint(t, {5, 0}, "scaled obstacle");
  expectPoint(b->Pos, {60, 0}, "scaled obstacle");
  EXPECT_EQ(b->Velocity.x, -3);
}

// ---- display boxes and the stretched box

TEST(CollisionsBoxes, HitTestNeedsSharedAreaAndMultiSkipsNulls) {
  auto a = rectSprite(0, 0, 10, 10);
  auto overlapping = rectSprite(5, 5, 10, 10);
  // Shares the edge x = 10 with the first sprite but no area, which a display-box test does not
  // count, although the push-out test above does count touching boxes.
  auto touching = rectSprite(10, 0, 10, 10);
  auto far = rectSprite(100, 100, 10, 10);
  EXPECT_TRUE(Collisions::HitTest(*a, *overlapping));
  EXPECT_FALSE(Collisions::HitTest(*a, *touching));
  EXPECT_FALSE(Collisions::HitTest(*a, *far));

  const std::vector<std::shared_ptr<rt::Sprite>> none{far, nullptr, touching};
  // The null and the miss stand before the hit, so the search has to get past both to find it.
  const std::vector<std::shared_ptr<rt::Sprite>> one{nullptr, far, overlapping};
  EXPECT_FALSE(Collisions::HitTestMulti(*a, none));
  EXPECT_TRUE(Collisions::HitTestMulti(*a, one));
}

TEST(CollisionsLineTest, StretchCatchesWhatAFastMoverSkippedOnlyTowardPlusXAndPlusY) {
  // A 10 x 10 target at (195..205, 195..205). The mover draws a 10 x 10 box around its origin
  // and has just moved 200 units in one update: its own box is far from the target.
  struct Case {
    const char* what;
    rt::Point moverAt;  // display position after the update
    rt::Point shift;
    bool lineTest;
  };
  // The stretch starts at the mover's origin and runs toward +x and +y by the size of the shift,
  // whatever its sign. At x 100 after a shift of -200 it reaches past the target at 195; at x 300
  // after +200 it starts beyond the target's right edge at 205 and runs on away from it.
  const Case cases[] = {
      {"moved left across it: the stretch reaches back over it", {100, 200}, {-200, 0}, true},
      {"moved up across it: the stretch reaches back over it", {200, 100}, {0, -200}, true},
      {"moved right across it: the stretch lies ahead, not behind", {300, 200}, {200, 0}, false},
      {"moved down across it: the stretch lies ahead, not behind", {200, 300}, {0, 200}, false},
      {"slow and far away", {100, 100}, {-3, -3}, false},
  };
  auto target = rectSprite(195, 195, 10, 10);
  for (const Case& c : cases) {
    GameObject mover;
    mover.graphics().beginFill(0xFF0000);
    mover.graphics().drawRect(-5, -5, 10, 10);
    mover.graphics().endFill();
    mover.setPosition(c.moverAt.x, c.moverAt.y);
    mover.Shift = c.shift;
    // The plain test has to miss in each row, so that a hit below can come from the stretch alone.
    EXPECT_FALSE(Collisions::HitTest(mover, *target)) << c.what;
    EXPECT_EQ(Collisions::LineTest(mover, *target), c.lineTest) << c.what;
    // The test leaves the mover as it was.
    EXPECT_EQ(mover.numChildren(), 0u) << c.what;
    EXPECT_EQ(mover.getBounds(nullptr), (rt::Rect{c.moverAt.x - 5, c.moverAt.y - 5, 10, 10})) << c.what;
  }
}

TEST(CollisionsLineTest, RestingMoverStillStretchesOneByOneAtItsOrigin) {
  // A mover that draws nothing and did not move still has a 1 x 1 box at its origin.
  GameObject mover;
  mover.setPosition(100, 100);
  // The 1 x 1 box covers 100 to 101 on both axes: a sprite from 100.5 shares half a unit with it,
  // one from 101.5 shares nothing.
  auto justInside = rectSprite(100.5, 100.5, 10, 10);
  auto justOutside = rectSprite(101.5, 100, 10, 10);
  EXPECT_FALSE(Collisions::HitTest(mover, *justInside));
  EXPECT_TRUE(Collisions::LineTest(mover, *justInside));
  EXPECT_FALSE(Collisions::LineTest(mover, *justOutside));
}

TEST(CollisionsLineTest, TheStretchScalesWithTheMover) {
  GameObject mover;
  mover.setPosition(0, 0);
  mover.scaleX(2);
  mover.Shift = {49, 0};  // (49 + 1) units of its own: 100 on the stage
  // The stretch ends at x = 50 * 2 = 100, so the two targets stand one unit to either side of its
  // end.
  auto at99 = rectSprite(99, 0, 10, 1);
  auto at101 = rectSprite(101, 0, 10, 1);
  EXPECT_TRUE(Collisions::LineTest(mover, *at99));
  EXPECT_FALSE(Collisions::LineTest(mover, *at101));
}

TEST(CollisionsLineTest, MultiGivesTheFirstIndexThatHoldsOrMinusOne) {
  GameObject mover;
  mover.setPosition(0, 0);
  mover.Shift = {-50, 0};
  auto miss = rectSprite(500, 0, 5, 5);
  auto hitA = rectSprite(20, 0, 5, 5);
  auto hitB = rectSprite(40, 0, 5, 5);
  // hitB comes before hitA although it lies farther from the mover: list order decides, not
  // distance. The null still takes up index 1, so the answer is 2.
  const std::vector<std::shared_ptr<rt::Sprite>> list{miss, nullptr, hitB, hitA};
  EXPECT_EQ(Collisions::LineTestMulti(mover, list, rt::Point{123, 456}), 2);
  const std::vector<std::shared_ptr<rt::Sprite>> misses{miss, nullptr};
  EXPECT_EQ(Collisions::LineTestMulti(mover, misses), -1);
  EXPECT_EQ(Collisions::LineTestMulti(mover, std::vector<std::shared_ptr<rt::Sprite>>{}), -1);
}

// ---- circles

TEST(CollisionsCircles, CircleToCirclePlacesAOnTheContactCircleAndReversesItsNormalVelocity) {
  struct Case {
    const char* what;
    Ball a, b;
    bool contact;
    rt::Point posAfter, velocityAfter;
  };
  // In the first row the contact circle puts a at 15 - 20 = -5, and stepping back by the relative
  // velocity 5 gives -10. In the second the relative velocity is (4 - 1, 2) = (3, 2), which gives
  // (-8, -2). Circles exactly 20 apart, the sum of the radii, are not in contact, unlike touching
  // boxes in the push-out test.
  const Case cases[] = {
      // n = (-1, 0); the normal part 5 comes back scaled by the mass ratio 2.
      {"head on, b twice as heavy", {{0, 0}, {5, 0}, 10, 1}, {{15, 0}, {0, 0}, 10, 2}, true, {-10, 0}, {-10, 0}},
      // The tangential part (0, 2) stays; b's velocity counts in the step back.
      {"glancing, b moving", {{0, 0}, {4, 2}, 10, 1}, {{15, 0}, {1, 0}, 10, 1}, true, {-8, -2}, {-4, 2}},
      {"just touching is apart", {{0, 0}, {5, 0}, 10, 1}, {{20, 0}, {}, 10, 1}, false, {0, 0}, {5, 0}},
      {"far apart", {{0, 0}, {5, 0}, 10, 1}, {{100, 0}, {}, 10, 1}, false, {0, 0}, {5, 0}},
  };
  // Takes each case by value because the call moves a and changes its velocity.
  for (Case c : cases) {
    const Ball bBefore = c.b;
    EXPECT_EQ(Collisions::CircleToCircle(c.a, c.b), c.contact) << c.what;
    expectPoint(c.a.Pos, c.posAfter, c.what);
    expectPoint(c.a.Velocity, c.velocityAfter, c.what);
    expectPoint(c.b.Pos, bBefore.Pos, c.what);
    expectPoint(c.b.Velocity, bBefore.Velocity, c.what);
  }
}

TEST(CollisionsCircles, SweptTestFindsContactWithinOneUpdate) {
  struct Case {
    const char* what;
    Ball a, b;
    bool result;
    double time;
  };
  // The time is the gap over the closing speed, in updates: 30 - 20 = 10 at speed 20 gives 0.5. In
  // the last row (50 - 20) / 15 = 2 lies beyond one update, so the result is false but the time is
  // still reported. The other misses give 0, even the slow one, where 10 / 0.3 would be about 33.
  const Case cases[] = {
      {"closing at 20 per update from 30 apart", {{0, 0}, {}, 10}, {{30, 0}, {-20, 0}, 10}, true, 0.5},
      {"already overlapping", {{0, 0}, {}, 10}, {{15, 0}, {}, 10}, true, 0},
      {"closing too slowly to count", {{0, 0}, {}, 10}, {{30, 0}, {-0.3, 0}, 10}, false, 0},
      {"moving apart", {{0, 0}, {}, 10}, {{30, 0}, {20, 0}, 10}, false, 0},
      {"passing by", {{0, 0}, {}, 10}, {{30, 50}, {-20, 0}, 10}, false, 0},
      {"contact only after two updates", {{0, 0}, {}, 10}, {{50, 0}, {-15, 0}, 10}, false, 2},
  };
  for (const Case& c : cases) {
    const Collisions::SweptResult r = Collisions::DetectCircleVsCircle(c.a, c.b);
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_NEAR(r.time, c.time, 1e-12) << c.what;
  }
}

// ---- pixel-exact overlap

namespace {

// Stands in for the renderer: fills the box of every path a sprite draws, with the path's fill
// opacity. Enough to tell drawn pixels from the empty parts of a display box.
struct BoxRaster : ::testing::Test {
  void SetUp() override {
    // The handler is static, shared by all BitmapData, so each test has to install it and take it
    // down again.
    rt::BitmapData::setDrawHandler([](rt::BitmapData& bmp, const rt::DisplayObject& src, const rt::Matrix& m) {
      const auto* sprite = dynamic_cast<const rt::Sprite*>(&src);
      if (!sprite) return;
      for (const rt::GraphicsPath& path : sprite->graphics().paths()) {
        rt::Graphics one;
        // Measures one path at a time: the bounds of the whole sprite would also fill the gaps
        // between its shapes.
        one.addPath(path);
        const rt::Rect r = m.applyToRect(one.bounds());
        // Half opacity gives 127.5, which lround takes up to 128, the value the tolerance test
        // counts on.
        const auto alpha = std::uint32_t(std::lround(path.fill.alpha * 255));
        // Rounds outward, so a partly covered pixel counts as drawn; pixels outside the bitmap are
        // skipped.
        for (int y = int(std::floor(r.y)); y < int(std::ceil(r.bottom())); ++y)
          for (int x = int(std::floor(r.x)); x < int(std::ceil(r.right())); ++x)
            if (x >= 0 && y >= 0 && x < bmp.width() && y < bmp.height()) bmp.setPixel32(x, y, alpha << 24);
      }
    });
  }
  void TearDown() override { rt::BitmapData::setDrawHandler(nullptr); }
};

std::shared_ptr<rt::Sprite> squares(std::initializer_list<rt::Rect> rects, double alpha = 1) {
  auto s = std::make_shared<rt::Sprite>();
  // Each square has its own fill, so the handler above meets it as a separate path with its own
  // bounds and opacity.
  for (const rt::Rect& r : rects) {
    s->graphics().beginFill(0x000000, alpha);
    s->graphics().drawRect(r.x, r.y, r.width, r.height);
    s->graphics().endFill();
  }
  return s;
}

}  // namespace

TEST_F(BoxRaster, PreciseGivesTheOverlapOfDrawnPixelsOnTheStage) {
  auto a = squares({{0, 0, 40, 40}});
  auto b = squares({{0, 0, 40, 40}});
  a->setPosition(10, 20);
  b->setPosition(30, 50);
  const auto r = Collisions::Precise(*a, *b);
  ASSERT_TRUE(r);
  // On the stage a covers x 10 to 50 and y 20 to 60, b covers x 30 to 70 and y 50 to 90; they
  // share x 30 to 50 and y 50 to 60.
  EXPECT_EQ(*r, (rt::Rect{30, 50, 20, 10}));
}

TEST_F(BoxRaster, PreciseIsNothingWhenOnlyTheBoxesOverlap) {
  // An L of two squares in opposite corners: its box covers the middle, its pixels do not.
  auto corners = squares({{0, 0, 10, 10}, {90, 90, 10, 10}});
  auto middle = squares({{40, 40, 20, 20}});
  // Without overlapping boxes the next check would pass for the wrong reason.
  ASSERT_TRUE(Collisions::HitTest(*corners, *middle));
  EXPECT_FALSE(Collisions::Precise(*corners, *middle));
  auto apart = squares({{300, 300, 5, 5}});
  EXPECT_FALSE(Collisions::Precise(*corners, *apart));
}

TEST_F(BoxRaster, PreciseCountsFaintPixelsOnlyWhenTheToleranceLiftsThemToOpaque) {
  // Drawn at half opacity (alpha 128): counted once alpha + tolerance reaches 255.
  struct Case {
    double tolerance;
    bool found;
  };
  // 128 + 127 = 255 just counts and 128 + 126 = 254 does not. Zero and NaN stand outside this sum:
  // both find the overlap, although 128 + 0 falls short.
  const Case cases[] = {{255, true}, {127, true}, {126, false}, {10, false}, {0, true}, {std::nan(""), true}};
  auto faint = squares({{0, 0, 20, 20}}, 0.5);
  auto solid = squares({{10, 10, 20, 20}});
  for (const Case& c : cases)
    EXPECT_EQ(Collisions::Precise(*faint, *solid, c.tolerance).has_value(), c.found) << c.tolerance;
}
