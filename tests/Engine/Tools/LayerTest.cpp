/*
 * Checks how a layer registers, orders, culls and clears its game objects. Two lists are followed
 * throughout: objBin holds the registered objects in the order they were added, while gameObjects
 * holds the displayed ones in drawing order. Culling or taking an object off the display removes
 * it from the second list only, so it is still updated and can return. Stepping scene frames
 * drives the updates, the culling and the periodic sort by height.
 */
#include "Engine/Tools/Layer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Objects/SceneFixture.hpp"

using enginetest::boxObject;
using enginetest::Scene;
using rt::Point;

namespace {
using Layers = Scene;

// Child 0 is drawn first, so the result runs from bottom to top; children that are not game
// objects are skipped.
std::vector<GameObject*> drawingOrder(const Layer& l) {
  std::vector<GameObject*> out;
  for (std::size_t i = 0; i < l.numChildren(); ++i)
    if (auto* g = dynamic_cast<GameObject*>(l.getChildAt(i))) out.push_back(g);
  return out;
}
}  // namespace

TEST_F(Layers, DescriptorDefaultsAreFilledInAndWrittenBack) {
  cam->AddLayer(LayerDescriptor{.name = "Back"});
  cam->AddLayer(LayerDescriptor{.name = "Front"});
  LayerDescriptor d{.zDistance = 0};
  // The descriptor is passed by reference and its missing values are filled in for the caller to
  // read. A zDistance of 0 counts as missing and becomes 1.
  Layer& l = cam->AddLayer(d);
  EXPECT_EQ(d.name, "newLayer3") << "the fourth layer, three before it";
  EXPECT_EQ(d.zDistance, 1);
  EXPECT_EQ(d.SortingFrequency, 100);
  EXPECT_EQ(l.name(), "newLayer3");
  EXPECT_EQ(l.zDistance, 1);
  EXPECT_EQ(l.SortingFrequency, 100);
  EXPECT_FALSE(l.mouseEnabled()) << "the plane itself takes no pointer input";

  LayerDescriptor kept{.name = "Custom", .zDistance = 2.5, .sortByYPos = true, .SortingFrequency = 40};
  Layer& k = cam->AddLayer(kept);
  // Values that were given explicitly must come through unchanged.
  EXPECT_EQ(k.zDistance, 2.5);
  EXPECT_TRUE(k.sortByYPos);
  EXPECT_EQ(k.SortingFrequency, 40);
}

TEST_F(Layers, DepthOrderKeepsGameObjectsBeneathOtherChildren) {
  Layer& l = *cam->GetLayer("default");
  auto hint = std::make_shared<rt::Sprite>();  // not a game object: displayed, never sorted
  l.addChild(hint);
  auto a = add();
  auto b = add();
  auto c = add();
  a->LayerDepth(2);
  c->LayerDepth(-1);
  // b's untouched depth falls between -1 and 2.
  EXPECT_EQ(drawingOrder(l), (std::vector<GameObject*>{c.get(), b.get(), a.get()}));
  // The hint was added first, yet ends on top: game objects are inserted beneath other children
  // whatever the order of the calls.
  EXPECT_EQ(l.getChildAt(3), hint.get());
  EXPECT_EQ(l.gameObjects, (std::vector<GameObject*>{c.get(), b.get(), a.get()}));
  EXPECT_EQ(l.objBin.size(), 3u);
  EXPECT_EQ(l.objBin[0], a) << "objBin keeps registration order";
}

TEST_F(Layers, EqualDepthsKeepTheOrderTheyWereAdded) {
  Layer& l = *cam->GetLayer("default");
  std::vector<GameObject*> expect;
  for (int i = 0; i < 6; ++i) expect.push_back(add().get());
  // Inserting by depth has to place an equal depth after those already there, or these six would
  // come out reversed.
  EXPECT_EQ(drawingOrder(l), expect);
}

TEST_F(Layers, UnsortedLayerDrawsAReturningObjectOnTop) {
  cam->AddLayer(LayerDescriptor{.name = "Front", .dontSortDepth = true});
  Layer& front = *cam->GetLayer("Front");
  auto flower = boxObject(20, 20);
  // The depths deliberately oppose the final order: sorting by depth would keep the flower beneath
  // the item even after its return.
  flower->LayerDepth(-5);
  auto item = boxObject(20, 20);
  item->LayerDepth(10);
  flower->Pos = {100, 100};
  item->Pos = {200, 100};
  cam->Add(flower, "Front");
  cam->Add(item, "Front");
  EXPECT_EQ(drawingOrder(front), (std::vector<GameObject*>{flower.get(), item.get()})) << "appended order";
  // Far outside the band, so the next frame takes the flower off the display. On coming back it is
  // appended, which puts it last and thus on top.
  flower->Pos = {-400, 100};
  frame();
  EXPECT_TRUE(flower->culled);
  flower->Pos = {100, 100};
  frame();
  EXPECT_FALSE(flower->culled);
  EXPECT_EQ(drawingOrder(front), (std::vector<GameObject*>{item.get(), flower.get()}));
}

TEST_F(Layers, VerticalSortRunsOnlyAfterMoreThanItsPeriod) {
  cam->AddLayer(LayerDescriptor{.name = "Y", .sortByYPos = true, .SortingFrequency = 100});
  Layer& l = *cam->GetLayer("Y");
  auto low = add({10, 500}, "Y");
  auto high = add({10, 100}, "Y");
  // Drawn first: low (registered first). After the sort, the higher one (smaller y) is beneath.
  for (int f = 1; f <= 4; ++f) {
    frame(25);
    EXPECT_EQ(drawingOrder(l)[0], low.get()) << "frame " << f << ": 100 ms is not more than 100";
  }
  // The fifth frame brings the elapsed time to 125 ms, the first total above 100.
  frame(25);
  EXPECT_EQ(drawingOrder(l), (std::vector<GameObject*>{high.get(), low.get()}));
  // And the period starts again.
  high->Pos.y = 550;
  low->Pos.y = 20;
  // Four more frames must not sort. If the 25 ms left over from the last sort were carried on, the
  // total here would be 125 and the order would change too early.
  for (int f = 0; f < 4; ++f) frame(25);
  EXPECT_EQ(drawingOrder(l), (std::vector<GameObject*>{high.get(), low.get()}));
  frame(25);
  EXPECT_EQ(drawingOrder(l), (std::vector<GameObject*>{low.get(), high.get()}));
}

struct CullCase {
  const char* name;
  Point pos;
  bool culled;
};

// The object's own size widens the screen on each side: x from -60 to 800 + 60 = 860 and y from
// -40 to 600 + 40 = 640, limits included. Half a unit further is culled.
TEST_F(Layers, CullingBandReachesOneObjectSizeBeyondTheScreen) {
  // A 60 x 40 object; the screen is 800 x 600. The limits themselves stay displayed.
  const CullCase cases[] = {
      {"left limit", {-60, 100}, false},   {"beyond the left", {-60.5, 100}, true},
      {"right limit", {860, 100}, false},  {"beyond the right", {860.5, 100}, true},
      {"top limit", {100, -40}, false},    {"beyond the top", {100, -40.5}, true},
      {"bottom limit", {100, 640}, false}, {"beyond the bottom", {100, 640.5}, true},
      {"on screen", {300, 300}, false},
  };
  Layer& l = *cam->GetLayer("default");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = boxObject(60, 40);
    o->Pos = c.pos;
    cam->Add(o);
    frame();
    EXPECT_EQ(o->culled, c.culled);
    // Being on the display and being culled are exact opposites, checked through the parent.
    EXPECT_EQ(o->parent() == &l, !c.culled);
    EXPECT_EQ(l.objBin.back(), o) << "culled objects stay registered";
    o->Remove();
  }
}

TEST_F(Layers, CulledObjectIsStillUpdatedAndReturnsWhenBackInView) {
  auto o = boxObject(20, 20);
  o->Pos = {-100, 100};
  cam->Add(o);
  frame();
  ASSERT_TRUE(o->culled);
  Layer& l = *cam->GetLayer("default");
  EXPECT_TRUE(l.gameObjects.empty());
  o->Velocity = {4, 0};  // 10 units a frame
  frame();
  EXPECT_DOUBLE_EQ(o->Pos.x, -90) << "updated while culled";
  EXPECT_TRUE(o->culled);
  // -90 + 7 * 10 = -20, exactly the limit for an object 20 wide, which still counts as in view.
  frames(7);  // x = -20: inside the band
  EXPECT_FALSE(o->culled);
  EXPECT_EQ(o->parent(), &l);
  EXPECT_EQ(l.gameObjects, std::vector<GameObject*>{o.get()});
}

TEST_F(Layers, ClearRemovesCulledObjectsTooAndEmptiesBothLists) {
  Layer& l = *cam->GetLayer("default");
  auto shown = boxObject(10, 10);
  auto offscreen = boxObject(10, 10);
  offscreen->Pos = {2000, 0};
  int removed = 0;
  for (auto& o : {shown, offscreen}) {
    o->CreateUpdateObject().OnRemove = [&] { ++removed; };
    cam->Add(o);
  }
  frame();
  ASSERT_TRUE(offscreen->culled);
  l.Clear();
  // Clearing has to go through the registered objects, not the displayed ones, or the culled
  // object's OnRemove would not run.
  EXPECT_EQ(removed, 2);
  EXPECT_TRUE(l.objBin.empty());
  EXPECT_TRUE(l.gameObjects.empty());
  EXPECT_EQ(shown->parent(), nullptr);
}

namespace {
/// A Remove override that forgets to call the base.
class Stubborn : public GameObject {
 public:
  // Without the base call the object does not take itself off the layer, so a Clear that looped
  // until Remove had emptied the list would not end.
  void Remove() override { ++removes; }
  int removes = 0;
};
}  // namespace

TEST_F(Layers, ClearEndsEvenWhenARemoveOverrideSkipsTheBase) {
  auto s = add<Stubborn>();
  cam->GetLayer("default")->Clear();
  // Remove is called exactly once, and the layer drops the object by itself.
  EXPECT_EQ(s->removes, 1);
  EXPECT_TRUE(cam->GetLayer("default")->objBin.empty());
  frame();
  EXPECT_EQ(cam->ObjectCount(), 0u);
}

TEST_F(Layers, ClearChildForgetsWithoutTouchingTheDisplay) {
  Layer& l = *cam->GetLayer("default");
  auto o = add();
  rt::Sprite stranger;
  l.clearChild(stranger);  // not held: nothing
  EXPECT_EQ(l.objBin.size(), 1u);
  l.clearChild(*o);
  EXPECT_TRUE(l.objBin.empty());
  EXPECT_TRUE(l.gameObjects.empty());
  // Only the layer's own lists forget the object; it stays a display child, so removing it from
  // there is a separate step.
  EXPECT_EQ(o->parent(), &l);
}

TEST_F(Layers, TakingAnObjectOffTheDisplayKeepsItRegistered) {
  Layer& l = *cam->GetLayer("default");
  auto o = add();
  // The reverse of clearChild: the object leaves the display and the drawing list but remains
  // registered.
  l.removeChild(*o);
  EXPECT_TRUE(l.gameObjects.empty());
  EXPECT_EQ(l.objBin.size(), 1u);
  // Adding it again must recognise the existing registration, otherwise objBin would hold the
  // object twice.
  l.addChild(o);
  EXPECT_EQ(l.gameObjects, std::vector<GameObject*>{o.get()});
  EXPECT_EQ(l.objBin.size(), 1u) << "not registered twice";
}
