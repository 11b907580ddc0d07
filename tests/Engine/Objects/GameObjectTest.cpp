/*
 * Checks game objects in two settings: bare objects whose Update, Remove, Pause or Rasterize is
 * called directly, and objects added to the Scene fixture's camera, where each frame() moves the
 * virtual clock by 25 ms and the camera drives the update. Expected positions rest on
 * EngineSettings::SpeedFactor, a setting shared by the whole program, so a test that changes it
 * has to reset it. Effects are replaced by FakeEffect, which records the calls that reach it, and
 * pointer events are dispatched by hand.
 */
#include "Engine/Objects/GameObject.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Objects/SceneFixture.hpp"
#include "Runtime/Display/Shape.hpp"

using enginetest::FakeEffect;
using enginetest::Scene;
using rt::Point;

// Flower sits at global scope and Hero inside a namespace, so SelfClass is tried on both a plain
// and a qualified type name.
class Flower : public GameObject {};
namespace gameobjects {
class Hero : public GameObject {};
}  // namespace gameobjects

// ---- integration

struct IntegrationCase {
  const char* name;
  Point velocity, acceleration;
  double step, speedFactor;
  // Objects start at the origin with a single update, so expectPos is also the displacement of
  // that update.
  Point expectPos, expectVelocity;
};

// Both steps multiply by step * speedFactor. In the gravity row the velocity becomes 0.08 * 100 *
// 0.1 = 0.8, then the position 0.8 * 100 * 0.1 = 8; moving first would leave the position at 0.
TEST(GameObjectUpdate, IntegratesVelocityThenPositionScaledBySpeedFactor) {
  const IntegrationCase cases[] = {
      {"velocity 1 moves 1 unit per 10 ms", {1, 0}, {0, 0}, 10, 0.1, {1, 0}, {1, 0}},
      {"velocity per axis over one 25 ms frame", {1, -2}, {0, 0}, 25, 0.1, {2.5, -5}, {1, -2}},
      // Velocity is updated before the shift: an object at rest starts moving at once.
      {"gravity 0.08 adds 0.8 per 100 ms and moves at once", {0, 0}, {0, 0.08}, 100, 0.1, {0, 8}, {0, 0.8}},
      {"acceleration against the velocity", {2, 0}, {-0.1, 0}, 10, 0.1, {1.9, 0}, {1.9, 0}},
      {"a faster time scale", {1, 0}, {0, 0}, 10, 0.2, {2, 0}, {1, 0}},
      {"no time, no motion", {5, 5}, {1, 1}, 0, 0.1, {0, 0}, {5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The factor is global and read during Update, so it has to be set before the call for each
    // row.
    EngineSettings::SpeedFactor = c.speedFactor;
    auto o = std::make_shared<GameObject>();
    o->Velocity = c.velocity;
    o->Acceleration = c.acceleration;
    o->Update(c.step);
    EXPECT_NEAR(o->Pos.x, c.expectPos.x, 1e-9);
    EXPECT_NEAR(o->Pos.y, c.expectPos.y, 1e-9);
    EXPECT_NEAR(o->Velocity.x, c.expectVelocity.x, 1e-9);
    EXPECT_NEAR(o->Velocity.y, c.expectVelocity.y, 1e-9);
    // This equality holds because the object started at (0, 0) and was updated once; a second
    // update would make Pos larger than Shift.
    EXPECT_EQ(o->Shift, o->Pos) << "Shift is the displacement of this update";
  }
  // Puts the shared factor back, since the last row leaves 0.1 and an earlier one 0.2. The EXPECT
  // checks above do not return early, so a failed row still gets here.
  EngineSettings::Reset();
}

TEST(GameObjectUpdate, OnUpdateRunsAfterIntegrationWithTargetOrNothing) {
  auto o = std::make_shared<GameObject>();
  auto other = std::make_shared<GameObject>();
  // At the default speed factor of 0.1, velocity 1 over 10 ms moves one unit, which gives the
  // positions 1 and 2 expected below.
  o->Velocity = {1, 0};
  std::vector<GameObject*> received;
  std::vector<double> seenX;
  // The captures are references, so the callback stored on the object holds no owning pointer back
  // to it.
  o->CreateUpdateObject().OnUpdate = [&](GameObject* t) {
    received.push_back(t);
    seenX.push_back(o->Pos.x);
  };
  o->Update(10);
  // The target is set between two updates: the first call receives nullptr and the second receives
  // this object.
  o->UpdateObject->target = other;
  o->Update(10);
  EXPECT_EQ(received, (std::vector<GameObject*>{nullptr, other.get()}));
  EXPECT_EQ(seenX, (std::vector<double>{1, 2})) << "OnUpdate sees the position of this update";

  int plainCalls = 0;
  // The same field takes a callable of another signature. The target is still set here, and the
  // callback runs without receiving it.
  o->UpdateObject->OnUpdate = [&] { ++plainCalls; };
  o->Update(10);
  EXPECT_EQ(plainCalls, 1) << "a callback without parameters is called too";
}

TEST(GameObjectUpdate, UpdateRecordIsCreatedOnceAndSurvivesLaterCalls) {
  GameObject o;
  EXPECT_EQ(o.UpdateObject, nullptr);
  UpdateObjectStructure& first = o.CreateUpdateObject();
  first.OnRemove = [] {};
  // Comparing addresses proves that the second call returns the existing record; a fresh one would
  // also have lost the OnRemove set above.
  EXPECT_EQ(&o.CreateUpdateObject(), &first);
  EXPECT_TRUE(o.CreateUpdateObject().OnRemove);
}

TEST(GameObjectConstruction, StartsWithTheDocumentedValues) {
  GameObject o;
  EXPECT_EQ(o.Z, 1);
  EXPECT_EQ(o.Scale, Point(1, 1));
  EXPECT_EQ(o.Pos, Point(0, 0));
  EXPECT_EQ(o.UniformScale, 1);
  EXPECT_EQ(o.R_OldRot, -1);
  // The R_Old values start out different from Pos and Scale, which begin at (0, 0) and (1, 1).
  EXPECT_EQ(o.R_OldPos, Point(-1, -1));
  EXPECT_EQ(o.R_OldScale, Point(-1, -1));
  EXPECT_FALSE(o.layerName);
  EXPECT_EQ(o.Cam, nullptr);
  EXPECT_FALSE(o.mouseEnabled()) << "objects start with input disabled";
  EXPECT_FALSE(o.mouseChildren());
  o.EnableMouseInteractivity();
  EXPECT_TRUE(o.mouseEnabled());
  EXPECT_TRUE(o.mouseChildren());
  o.DisableMouseInteractivity();
  EXPECT_FALSE(o.mouseEnabled());
}

TEST(GameObjectClass, SelfClassIsTheClassNameWithoutNamespace) {
  EXPECT_EQ(Flower().SelfClass(), "Flower");
  EXPECT_EQ(gameobjects::Hero().SelfClass(), "Hero");
  EXPECT_EQ(GameObject().SelfClass(), "GameObject");
}

// ---- pointer handlers

namespace {
// Dispatches straight to the object, with no stage or pointer position search involved, so only
// its subscriptions are tested.
void send(GameObject& o, std::string_view type) {
  rt::MouseEvent e(type, {10, 10}, false);
  o.dispatchEvent(e);
}
}  // namespace

TEST(GameObjectInput, EachKindOfHandlerHoldsOneSubscription) {
  // The out handler must behave the same whether or not an over handler exists, and the over
  // handler must stay silent on an out event.
  for (const bool withOver : {false, true}) {
    SCOPED_TRACE(withOver ? "OnOver set" : "OnOver never set");
    auto o = std::make_shared<GameObject>();
    std::vector<std::string> heard;
    if (withOver) o->OnOver([&](rt::MouseEvent&) { heard.push_back("over"); });
    o->OnOut([&](rt::MouseEvent&) { heard.push_back("out 1"); });
    // Setting a second handler replaces the first. If each call added a subscription, the list
    // would hold "out 1" as well, or "out 2" twice.
    o->OnOut([&](rt::MouseEvent& e) {
      heard.push_back("out 2");
      EXPECT_EQ(e.currentTarget(), o.get());
    });
    send(*o, rt::events::MouseOut);
    EXPECT_EQ(heard, std::vector<std::string>{"out 2"});
  }
}

TEST(GameObjectInput, RemoveUnsubscribesButKeepsTheHandlers) {
  auto o = std::make_shared<GameObject>();
  int clicks = 0;
  o->OnClickHandler([&](rt::MouseEvent&) { ++clicks; });
  send(*o, rt::events::Click);
  EXPECT_EQ(clicks, 1);
  o->Remove();
  send(*o, rt::events::Click);
  EXPECT_EQ(clicks, 1);
  // Called without an argument, OnClickHandler returns the stored handler, so having one does not
  // mean that it is still subscribed.
  EXPECT_TRUE(o->OnClickHandler()) << "the stored handler stays";
}

// ---- removal

TEST(GameObjectRemove, NeverAddedObjectStillRunsOnRemoveAndLeavesItsParent) {
  auto parent = std::make_shared<rt::Sprite>();
  auto o = std::make_shared<GameObject>();
  auto target = std::make_shared<GameObject>();
  parent->addChild(o);
  std::vector<GameObject*> got;
  o->CreateUpdateObject().OnRemove = [&](GameObject* t) { got.push_back(t); };
  // OnRemove runs on each Remove call, even when the object has already left its parent: first
  // with nullptr, then with the target set in between.
  o->Remove();
  o->UpdateObject->target = target;
  o->Remove();
  EXPECT_EQ(got, (std::vector<GameObject*>{nullptr, target.get()}));
  EXPECT_EQ(o->parent(), nullptr);
}

TEST_F(Scene, RemoveLeavesTheCameraAndTheLayerAndKeepsCamAndLayerName) {
  auto o = add({100, 100}, "default");
  Layer& layer = *cam->GetLayer("default");
  o->Remove();
  o->Remove();  // safe to repeat
  EXPECT_EQ(o->parent(), nullptr);
  // Both layer lists are empty straight after Remove, before any frame; the camera's object count
  // is checked only after one has run.
  EXPECT_TRUE(layer.objBin.empty());
  EXPECT_TRUE(layer.gameObjects.empty());
  // Cam and layerName outlive the removal, so neither can be used to tell whether an object is
  // still in a camera.
  EXPECT_EQ(o->Cam, cam.get());
  EXPECT_EQ(o->layerName, "default");
  frame();
  EXPECT_EQ(cam->ObjectCount(), 0u);
}

// ---- depth

TEST_F(Scene, LayerDepthOutsideALayerOnlyStoresAndSortsOnAdd) {
  auto a = std::make_shared<GameObject>();
  auto b = std::make_shared<GameObject>();
  auto c = std::make_shared<GameObject>();
  a->LayerDepth(5);
  b->LayerDepth(1);
  c->LayerDepth(3);
  EXPECT_EQ(a->LayerDepth(), 5);
  for (auto& o : {a, b, c}) cam->Add(o);
  Layer& layer = *cam->GetLayer("default");
  // Added as depths 5, 1, 3, the children end up as 1, 3, 5: index 0 holds the lowest depth.
  EXPECT_EQ(layer.getChildAt(0), b.get());
  EXPECT_EQ(layer.getChildAt(1), c.get());
  EXPECT_EQ(layer.getChildAt(2), a.get());
  // Writing the depth of an object in a layer re-sorts at once.
  b->LayerDepth(9);
  // Depth 9 moves b behind c (3) and a (5) in the child list, with no frame in between.
  EXPECT_EQ(layer.getChildAt(2), b.get());
  EXPECT_EQ(layer.getChildAt(0), c.get());
}

// ---- pause, freeze, effects

TEST(GameObjectEffects, PauseAndUnPauseDriveTheEffects) {
  GameObject o;
  auto e = std::make_shared<FakeEffect>();
  o.addParticleEffect(e);
  o.Pause();
  EXPECT_TRUE(o.isPaused);
  EXPECT_TRUE(e->paused);
  o.UnPause();
  EXPECT_FALSE(o.isPaused);
  EXPECT_FALSE(e->paused);
  o.removeParticleEffect(*e);
  EXPECT_TRUE(o.particleEffects.empty());
}

TEST(GameObjectEffects, StopAndRestoreOnlyBringBackFilteredEffects) {
  GameObject o;
  auto running = std::make_shared<FakeEffect>();
  auto stopped = std::make_shared<FakeEffect>();
  // Stands for an effect that was already off before the object stopped its effects.
  stopped->started = false;
  o.addParticleEffect(running);
  o.addParticleEffect(stopped);

  // The first argument marks the running effects as Filtered, the second calls CleanUp on both
  // effects, running or not.
  o.StopActiveParticles(true, true);
  EXPECT_FALSE(running->started);
  EXPECT_TRUE(running->Filtered);
  EXPECT_FALSE(stopped->Filtered) << "an effect that was not running is not marked";
  EXPECT_EQ(running->cleanUps, 1);
  EXPECT_EQ(stopped->cleanUps, 1);

  o.RestoreActiveParticles();
  EXPECT_TRUE(running->started);
  EXPECT_FALSE(running->Filtered);
  EXPECT_FALSE(stopped->started) << "only filtered effects come back";

  o.StopActiveParticles();  // not filtered: nothing to restore
  o.RestoreActiveParticles();
  EXPECT_FALSE(running->started);
}

TEST_F(Scene, FrozenObjectIsUpdatedOnceMoreThenPausedUntilUnfrozen) {
  auto o = add();
  o->Velocity = {1, 0};
  o->Freeze();
  frames(3);
  // One 25 ms frame moves 1 * 25 * 0.1 = 2.5. Three frames ran, so the last two added nothing; the
  // frame after Unfreeze brings it to 5.
  EXPECT_DOUBLE_EQ(o->Pos.x, 2.5);
  EXPECT_TRUE(o->isPaused);
  o->Unfreeze();
  EXPECT_FALSE(o->isPaused);
  EXPECT_FALSE(o->isFreezed);
  frame();
  EXPECT_DOUBLE_EQ(o->Pos.x, 5);
}

// ---- layers

TEST_F(Scene, MoveToLayerKeepsTheScreenPlaceAndTheOneUpdateEntry) {
  cam->AddLayer(LayerDescriptor{.name = "Far", .zDistance = 2});
  auto o = add({500, 400});
  cam->Pos = {100, 60};
  // The frame applies the new camera position to the object, so that the place recorded next
  // already includes it.
  frame();
  const Point shown{o->x(), o->y()};

  o->MoveToLayer("default");
  EXPECT_EQ(o->Pos, Point(500, 400)) << "the current layer changes nothing";

  o->MoveToLayer("Far");
  EXPECT_EQ(o->layerName, "Far");
  // The camera offset of 100 is taken off in full for the old layer and added back at half for
  // zDistance 2: 500 - 100 + 50 = 450. Vertically, 400 - 60 + 30 = 370.
  EXPECT_DOUBLE_EQ(o->Pos.x, 500 - 100 + 50);
  EXPECT_DOUBLE_EQ(o->Pos.y, 400 - 60 + 30);
  EXPECT_TRUE(cam->GetLayer("default")->objBin.empty());
  EXPECT_EQ(cam->GetLayer("Far")->objBin.size(), 1u);
  EXPECT_EQ(o->parent(), cam->GetLayer("Far"));
  frame();
  EXPECT_EQ(cam->ObjectCount(), 1u);
  EXPECT_DOUBLE_EQ(o->x(), shown.x);
  EXPECT_DOUBLE_EQ(o->y(), shown.y);

  // Counts actual callback runs as well, because a doubled entry would also move the object twice
  // per frame.
  int updates = 0;
  o->CreateUpdateObject().OnUpdate = [&] { ++updates; };
  frame();
  EXPECT_EQ(updates, 1) << "one update entry, not two";
}

// ---- rasterizing

TEST(GameObjectRasterize, StillClipBecomesOneCentredImageOnce) {
  auto o = std::make_shared<GameObject>();
  auto art = std::make_shared<rt::Shape>();
  art->graphics().beginFill(0xFF0000);
  art->graphics().drawRect(0, 0, 40, 20);
  art->graphics().endFill();
  o->addChild(art);

  o->Rasterize(true);
  ASSERT_TRUE(o->Render);
  EXPECT_TRUE(o->SmoothFrames);
  EXPECT_FALSE(o->CacheAnims());
  EXPECT_EQ(o->FrameSize, rt::Rect{});
  ASSERT_EQ(o->numChildren(), 1u) << "the artwork is replaced by its image";
  EXPECT_EQ(o->getChildAt(0), o->Render.get());
  const rt::Rect b = o->Render->localBounds();
  // The 40 x 20 artwork was drawn from its corner; the image is shifted by half its size, to (-20,
  // -10), to centre it on the object.
  EXPECT_DOUBLE_EQ(b.x, -20);
  EXPECT_DOUBLE_EQ(b.y, -10);
  EXPECT_DOUBLE_EQ(b.width, 40);

  // Holding a second owner keeps the first image alive, so a replacement could not appear at the
  // same address and pass the comparison.
  const auto render = o->Render;
  o->Rasterize();
  EXPECT_EQ(o->Render, render) << "a second call changes nothing";
}

TEST(GameObjectRasterize, MultiFrameClipIsLeftToTheFrameCacheUnlessAPlaceholder) {
  auto timeline = std::make_shared<rt::Timeline>();
  // Three empty frames are enough to make the clip count as animated; the artwork is an ordinary
  // child.
  timeline->frames.resize(3);
  for (const bool placeholder : {false, true}) {
    SCOPED_TRACE(placeholder ? "placeholder" : "animated");
    auto o = std::make_shared<GameObject>();
    o->setTimeline(timeline);
    auto art = std::make_shared<rt::Shape>();
    art->graphics().beginFill(0x00FF00);
    art->graphics().drawRect(0, 0, 10, 10);
    art->graphics().endFill();
    o->addChild(art);
    o->Placeholder = placeholder;
    o->Rasterize();
    EXPECT_EQ(o->CacheAnims(), !placeholder);
    // A placeholder is treated like a still clip, leaving the image alone. Otherwise the artwork
    // and the image are both children, with the image last.
    EXPECT_EQ(o->numChildren(), placeholder ? 1u : 2u) << "the artwork stays for the frame cache";
    EXPECT_EQ(o->getChildAt(o->numChildren() - 1), o->Render.get());
  }
}

TEST(GameObjectRasterize, BitmapOfAnEmptyNodeIsAtLeastOnePixel) {
  // A sprite without children or drawing has no extent, and the bitmap size is raised to 1 x 1.
  rt::Sprite empty;
  const auto bmp = GameObject::getBitmapDataByDisplay(empty);
  EXPECT_EQ(bmp->width(), 1);
  EXPECT_EQ(bmp->height(), 1);
}
