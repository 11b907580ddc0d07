// A container keeps its bounds between queries; every change beneath it must reach the kept
// bounds, or a pointer over a moved piece would be culled by the box it had before.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Support/VirtualTime.hpp"

using namespace rt;

namespace {

std::shared_ptr<Shape> square(double side) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(0, 0, side, side);
  s->graphics().endFill();
  return s;
}

// stage > outer > inner (at 100, 0) > dot (a 10 x 10 square): outer's bounds are {100, 0, 10, 10}.
struct Scene {
  testsupport::VirtualTime vt;
  std::shared_ptr<Sprite> outer = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> inner = std::make_shared<Sprite>();
  std::shared_ptr<Shape> dot = square(10);
  Scene() {
    vt.stage->addChild(outer);
    outer->addChild(inner);
    inner->addChild(dot);
    inner->x(100);
  }
  [[nodiscard]] bool hitsAt(double x, double y) { return vt.stage->hitTarget({x, y}) != vt.stage.get(); }
};

// Turned bounds carry rounding from the sine and cosine.
void expectNear(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
  EXPECT_NEAR(got.width, want.width, 1e-9);
  EXPECT_NEAR(got.height, want.height, 1e-9);
}

struct Change {
  const char* what;
  std::function<void(Scene&)> apply;
  Rect outerBounds;  // afterwards
  Point newlyHit;    // outside the bounds before, on the drawing afterwards
};

TEST(CachedBounds, FollowEveryChangeBeneathTheContainer) {
  const Change changes[] = {
      {"the leaf moves", [](Scene& s) { s.dot->x(20); }, {120, 0, 10, 10}, {125, 5}},
      {"the middle container moves", [](Scene& s) { s.inner->y(50); }, {100, 50, 10, 10}, {105, 55}},
      {"the leaf scales", [](Scene& s) { s.dot->scaleX(3); }, {100, 0, 30, 10}, {125, 5}},
      {"the middle container turns", [](Scene& s) { s.inner->rotation(90); }, {90, 0, 10, 10}, {95, 5}},
      {"the leaf takes a matrix",
       [](Scene& s) { s.dot->setMatrix(Matrix::translation(5, 30)); },
       {105, 30, 10, 10},
       {110, 35}},
      {"a child is added", [](Scene& s) { s.inner->addChild(square(10)).x(200); }, {100, 0, 210, 10}, {305, 5}},
      {"the leaf is redrawn bigger",
       [](Scene& s) {
         s.dot->graphics().clear();
         s.dot->graphics().beginFill(0x336699);
         s.dot->graphics().drawRect(0, 0, 40, 40);
         s.dot->graphics().endFill();
       },
       {100, 0, 40, 40},
       {130, 30}},
      {"the leaf moves up to the outer container", [](Scene& s) { s.outer->addChild(s.dot); }, {0, 0, 10, 10}, {5, 5}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    Scene s;
    ASSERT_EQ(s.outer->localBounds(), (Rect{100, 0, 10, 10}));  // now kept
    ASSERT_FALSE(s.hitsAt(c.newlyHit.x, c.newlyHit.y));
    c.apply(s);
    expectNear(s.outer->localBounds(), c.outerBounds);
    expectNear(s.outer->getBounds(nullptr), c.outerBounds);
    EXPECT_TRUE(s.hitsAt(c.newlyHit.x, c.newlyHit.y));
  }
}

TEST(CachedBounds, ARemovedChildLeavesNothingBehind) {
  Scene s;
  ASSERT_TRUE(s.hitsAt(105, 5));
  s.dot->removeFromParent();
  EXPECT_TRUE(s.outer->localBounds().isEmpty());
  EXPECT_FALSE(s.hitsAt(105, 5));
  // Added back elsewhere, the same object counts again where it now is.
  s.dot->x(-50);
  s.inner->addChild(s.dot);
  EXPECT_EQ(s.outer->localBounds(), (Rect{50, 0, 10, 10}));
  EXPECT_TRUE(s.hitsAt(55, 5));
}

}  // namespace

// A hit test passes over children by their kept boxes, in child order: a new order must not
// leave one child's box standing for another.
TEST(CachedBounds, ReorderedChildrenAreHitWhereTheyAre) {
  const std::function<void(Sprite&, Sprite&, Sprite&)> reorders[] = {
      [](Sprite& parent, Sprite& a, Sprite& b) { parent.swapChildren(a, b); },
      [](Sprite& parent, Sprite& a, Sprite&) { parent.setChildIndex(a, 1); },
      [](Sprite& parent, Sprite& a, Sprite&) { parent.addChildAt(a.self(), 1); },
  };
  for (const auto& reorder : reorders) {
    testsupport::VirtualTime vt;
    auto parent = std::make_shared<Sprite>(), a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    for (Sprite* s : {a.get(), b.get()}) {
      s->graphics().beginFill(0x336699);
      s->graphics().drawRect(0, 0, 10, 10);
      s->graphics().endFill();
    }
    b->x(200);
    vt.stage->addChild(parent);
    parent->addChild(a);
    parent->addChild(b);
    ASSERT_EQ(vt.stage->hitTarget({5, 5}), a.get());
    reorder(*parent, *a, *b);
    EXPECT_EQ(vt.stage->hitTarget({5, 5}), a.get());
    EXPECT_EQ(vt.stage->hitTarget({205, 5}), b.get());
  }
}
