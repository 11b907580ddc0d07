/*
 * Drives a Camera2D frame by frame and checks how it places, updates, layers, finds and removes
 * game objects. An added object keeps its world place in Pos; each frame the camera updates it and
 * then writes the display position from Pos, the camera's own Pos and Zoom, and the layer's
 * distance. Removal takes effect for queries at once, but the list slot and the camera's reference
 * stay until the next frame, so many tests run one more frame before they count. A frame lasts 25
 * ms unless a length is given, and velocities are in units per millisecond.
 */
#include "Engine/Tools/Camera2D.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Objects/SceneFixture.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Support/LogCapture.hpp"

using enginetest::boxObject;
using enginetest::FakeEffect;
using enginetest::Scene;
using rt::Point;

namespace {

// Empty types for the queries by class. RedFlower derives from Flower to show that asking for the
// base class finds it too.
class Flower : public GameObject {};
class RedFlower : public Flower {};
class Bird : public GameObject {};

/// Notes what the camera had set when it called AddedToCamera.
class Watcher : public GameObject {
 public:
  void AddedToCamera() override {
    sawCam = Cam;
    sawLayer = layerName.value_or("");
    sawX = x();
  }
  Camera2D* sawCam = nullptr;
  std::string sawLayer;
  double sawX = 0;
};

using CameraFrame = Scene;

}  // namespace

// ---- adding and placing

TEST_F(CameraFrame, AddedObjectWaitsOffScreenUntilTheNextFrame) {
  auto o = std::make_shared<Watcher>();
  o->Pos = {100, 50};
  cam->Add(o);
  EXPECT_EQ(o->sawCam, cam.get()) << "AddedToCamera is the last step of Add";
  EXPECT_EQ(o->sawLayer, "default");
  // Add parks the display far to the left and leaves Pos untouched, so the object is not drawn at
  // a wrong place before the camera has placed it.
  EXPECT_EQ(o->sawX, -1000000);
  EXPECT_EQ(o->parent(), cam->GetLayer("default"));
  frame();
  EXPECT_EQ(o->x(), 100);
  EXPECT_EQ(o->y(), 50);
}

TEST_F(CameraFrame, AddCanTakeTheDisplayValuesOfAnEditorPlacedObject) {
  auto o = std::make_shared<GameObject>();
  o->setPosition(120, 80);
  o->scaleX(2);
  o->rotation(30);
  // With true, position, scale and rotation are copied from the display into the object's own
  // fields. The camera writes the display from those fields, so the editor's values would
  // otherwise be overwritten.
  cam->Add(o, "default", true);
  EXPECT_EQ(o->Pos, Point(120, 80));
  EXPECT_EQ(o->Scale, Point(2, 1));
  EXPECT_DOUBLE_EQ(o->Rotation, 30);
}

TEST_F(CameraFrame, AddToAStaticLayerLocksTheObjectToTheScreen) {
  cam->AddLayer(LayerDescriptor{.name = "HUD", .Static = true});
  auto o = add({30, 40}, "HUD");
  EXPECT_TRUE(o->PosLock && o->ScaleLock && o->RotLock);
  // Far enough to push the object off its place if the locks were not honoured.
  cam->Pos = {500, 500};
  frame();
  EXPECT_EQ(o->x(), 30);
  EXPECT_EQ(o->y(), 40);
}

TEST_F(CameraFrame, AddToAnUnknownLayerAddsNothing) {
  testsupport::LogCapture logs;
  auto o = std::make_shared<GameObject>();
  cam->Add(o, "Nowhere");
  // The object is left without a camera, and the log names the layer that was asked for.
  EXPECT_EQ(cam->ObjectCount(), 0u);
  EXPECT_EQ(o->Cam, nullptr);
  EXPECT_NE(logs.text().find("Nowhere"), std::string::npos);
}

// The expected places follow from centre + (objPos - camPos / zDistance - centre) * zoom / z, with
// the screen centre at (400, 300). Each case varies one part of it. For depth 2, x = 400 + (500 -
// 400) / 2 = 450.
struct PlacementCase {
  const char* name;
  Point objPos, camPos;
  double zoom, z, zDistance;
  Point expect;
};

TEST_F(CameraFrame, PlacesObjectsWithParallaxZoomAndDepth) {
  const PlacementCase cases[] = {
      {"the camera offset", {400, 300}, {1, -200}, 1, 1, 1, {399, 500}},
      {"a far layer scrolls at half speed", {400, 300}, {100, 40}, 1, 1, 2, {350, 280}},
      {"zoom scales about the screen centre", {500, 300}, {0, 0}, 2, 1, 1, {600, 300}},
      {"an object's own depth divides the zoom", {500, 400}, {0, 0}, 1, 2, 1, {450, 350}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's objects and its layer "L", which is added again with another
    // distance.
    cam->Flush();
    cam->AddLayer(LayerDescriptor{.name = "L", .zDistance = c.zDistance});
    auto o = add(c.objPos, "L");
    o->Z = c.z;
    cam->Pos = c.camPos;
    cam->Zoom = c.zoom;
    frame();
    EXPECT_DOUBLE_EQ(o->x(), c.expect.x);
    EXPECT_DOUBLE_EQ(o->y(), c.expect.y);
    EXPECT_DOUBLE_EQ(o->scaleX(), c.zoom / c.z);
  }
}

TEST_F(CameraFrame, PosLockedObjectKeepsItsScreenPlaceWhileTheCameraMoves) {
  auto fixed = add({50, 60});
  auto normal = add({50, 60});
  fixed->PosLock = true;
  // 0.4 units per ms over 4 frames of 25 ms moves the camera 40 units.
  cam->Velocity = {0.4, 0};
  frames(4);
  EXPECT_EQ(fixed->x(), 50);
  EXPECT_EQ(fixed->y(), 60);
  EXPECT_DOUBLE_EQ(normal->x(), 50 - 40);
}

TEST_F(CameraFrame, RotationAndScaleReachTheDisplayUnlessLocked) {
  auto o = add({10, 10});
  auto locked = add({10, 10});
  o->Rotation = 45;
  o->Scale = {2, 3};
  // Multiplies both axes: 2 * 0.5 = 1 and 3 * 0.5 = 1.5.
  o->UniformScale = 0.5;
  locked->Rotation = 45;
  locked->RotLock = true;
  frame();
  EXPECT_DOUBLE_EQ(o->rotation(), 45);
  EXPECT_EQ(o->R_OldRot, 45);
  EXPECT_DOUBLE_EQ(o->scaleX(), 1);
  EXPECT_DOUBLE_EQ(o->scaleY(), 1.5);
  EXPECT_EQ(locked->rotation(), 0);
}

TEST_F(CameraFrame, CameraRunsAheadOfOrdinaryFrameHandlers) {
  // The ordinary handler subscribes first; the camera made afterwards still runs before it.
  auto other = std::make_shared<rt::Sprite>();
  std::vector<double> seen;
  std::shared_ptr<GameObject> o;
  // Captures `o` by reference because the object is made further down; it must be set before the
  // first frame runs this handler.
  other->addEventListener(rt::events::EnterFrame, [&](rt::Event&) { seen.push_back(o->Pos.x); });
  auto lateRoot = std::make_shared<rt::Sprite>();
  Camera2D late(lateRoot);
  o = std::make_shared<GameObject>();
  o->Velocity = {1, 0};
  late.Add(o);
  frame();
  ASSERT_EQ(seen.size(), 1u);
  // Velocity 1 over one 25 ms frame gives 2.5... a handler that ran ahead of the camera would see
  // 0.
  EXPECT_DOUBLE_EQ(seen[0], 2.5) << "the handler sees this frame's update";
}

// ---- the walk

TEST_F(CameraFrame, ObjectsUpdateInTheOrderTheyWereAdded) {
  std::vector<int> order;
  std::vector<std::shared_ptr<GameObject>> objs;
  for (int i = 0; i < 5; ++i) {
    auto o = add();
    // Gives the objects falling depths, 10 down to 6, so that an update order taken from the
    // drawing order would come out differently.
    o->LayerDepth(10 - i);  // drawing order must not matter
    o->CreateUpdateObject().OnUpdate = [&order, i] { order.push_back(i); };
    objs.push_back(o);
  }
  frame();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// One change made to the list from inside an update. The names are those of the objects whose
// hooks ran in each frame, and the count is read after the second frame, when removed slots are
// gone.
struct WalkCase {
  const char* name;
  // What object 1 does inside its OnUpdate on the first frame, given the three objects.
  std::function<void(Scene&, std::vector<std::shared_ptr<GameObject>>&)> act;
  std::vector<std::string> firstFrame, secondFrame;
  std::size_t countAfter;
};

TEST_F(CameraFrame, ChangesToTheObjectListDuringTheWalkAreSafe) {
  const WalkCase cases[] = {
      {"self-removal, dropping the last owner",
       [](Scene&, auto& objs) {
         // The local copy keeps the object alive through its own Remove, since the test's other
         // reference is dropped on the next line. After the callback only the camera's reference
         // is left, which must last until the walk is done with the object.
         auto me = objs[1];
         objs[1].reset();
         me->Remove();
       },
       {"a", "b", "c"},
       {"a", "c"},
       2},
      {"removing a later object", [](Scene&, auto& objs) { objs[2]->Remove(); }, {"a", "b"}, {"a", "b"}, 2},
      {"removing an earlier object", [](Scene&, auto& objs) { objs[0]->Remove(); }, {"a", "b", "c"}, {"b", "c"}, 2},
      {"removing twice",
       [](Scene& s, auto& objs) {
         objs[2]->Remove();
         objs[2]->Remove();
         // The third removal goes through the camera directly, so both ways in must accept an
         // object that is already out.
         s.cam->Remove(*objs[2]);
       },
       {"a", "b"},
       {"a", "b"},
       2},
      {"adding a new object: updated and placed in the same frame",
       [](Scene& s, auto& objs) {
         if (objs.size() > 3) return;
         auto d = std::make_shared<GameObject>();
         d->name("d");
         objs.push_back(d);
         s.cam->Add(d);
       },
       {"a", "b", "c"},
       {"a", "b", "c", "d"},
       4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Flush removes the objects of the case before, and the frame then releases their slots, so
    // the counts start from zero.
    cam->Flush();
    frame();
    std::vector<std::string> heard;
    std::vector<std::shared_ptr<GameObject>> objs;
    for (const char* n : {"a", "b", "c"}) {
      auto o = add();
      o->name(n);
      objs.push_back(o);
    }
    bool acted = false;
    for (auto& o : objs) {
      // A plain pointer, because the object owns its update object: a shared pointer in the
      // callback would make a cycle and the object would never be freed.
      GameObject* raw = o.get();
      o->CreateUpdateObject().OnUpdate = [&heard, raw] { heard.push_back(raw->name()); };
    }
    // Replaces the hook that object b got in the loop above. It notes the name before acting, so b
    // is heard in the first frame even when it removes itself, and `acted` limits the change to
    // one frame.
    objs[1]->UpdateObject->OnUpdate = [&, raw = objs[1].get()] {
      heard.push_back(raw->name());
      if (!acted) {
        acted = true;
        c.act(*this, objs);
      }
    };
    if (objs.size() > 3) objs[3]->CreateUpdateObject().OnUpdate = [&heard] { heard.push_back("d"); };
    frame();
    EXPECT_EQ(heard, c.firstFrame);
    // Object d was made during the walk and had no hook then, so it is missing from the first
    // frame's names. Its display position proves that the frame reached it; from here on it is
    // heard like the others.
    if (objs.size() > 3) {
      objs[3]->CreateUpdateObject().OnUpdate = [&heard] { heard.push_back("d"); };
      EXPECT_NE(objs[3]->x(), -1000000) << "the pass runs to the list's current end";
    }
    heard.clear();
    frame();
    EXPECT_EQ(heard, c.secondFrame);
    EXPECT_EQ(cam->ObjectCount(), c.countAfter);
  }
}

namespace {
/// Takes its partner out of the scene when it dies.
class Tether : public GameObject {
 public:
  // Calls back into the camera at the moment the camera is letting go of this object, so releasing
  // objects must cope with another removal being made meanwhile.
  ~Tether() override {
    if (partner) partner->Remove();
  }
  std::shared_ptr<GameObject> partner;
};
}  // namespace

TEST_F(CameraFrame, AReleasedObjectMayRemoveOthersAsItDies) {
  auto tether = add<Tether>();
  auto partner = add();
  tether->partner = partner;
  // Watches the object without owning it, so the checks show when the camera gives up the last
  // reference.
  std::weak_ptr<GameObject> gone = tether;
  tether->Remove();
  tether.reset();
  EXPECT_FALSE(gone.expired()) << "kept until the next frame";
  // Releasing the tether here removes its partner, whose own slot is then cleared by the frame
  // after.
  frame();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(partner->parent(), nullptr);
  frame();
  EXPECT_EQ(cam->ObjectCount(), 0u);
}

TEST_F(CameraFrame, RemovedSlotsStayCountedUntilTheNextFrame) {
  auto a = add();
  auto b = add();
  b->Remove();
  // Still two: the removed object's slot is only marked until the next frame closes the gap.
  EXPECT_EQ(cam->ObjectCount(), 2u);
  frame();
  EXPECT_EQ(cam->ObjectCount(), 1u);
  // The survivor's slot moved: removing it now must still find it.
  a->Remove();
  frame();
  EXPECT_EQ(cam->ObjectCount(), 0u);
}

TEST_F(CameraFrame, UpdateHooksRunInOrderAndSurviveChangesDuringTheWalk) {
  std::vector<std::string> heard;
  Camera2D::HookId second = 0, added = 0;
  cam->AddUpdateHook([&](double step) { heard.push_back("first " + std::to_string(int(step))); });
  // The callback reads `second` by reference, because the id is known only once AddUpdateHook has
  // returned.
  second = cam->AddUpdateHook([&](double) {
    heard.push_back("second");
    cam->RemoveUpdateHook(second);  // removes itself
    added = cam->AddUpdateHook([&](double) { heard.push_back("added"); });
  });
  cam->AddUpdateHook([&](double) { heard.push_back("third"); });
  frame();
  // The hook added during the walk waits for the next frame, unlike an object added during the
  // walk, which is updated in the same one. The self-removal does not make the walk skip "third".
  EXPECT_EQ(heard, (std::vector<std::string>{"first 25", "second", "third"}));
  heard.clear();
  cam->RemoveUpdateHook(9999);  // unknown: nothing
  frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"first 25", "third", "added"}));
  heard.clear();
  cam->RemoveUpdateHook(added);
  // A second removal of the same id has no effect.
  cam->RemoveUpdateHook(added);
  frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"first 25", "third"}));
}

// ---- time

TEST_F(CameraFrame, AStallIsMeasuredButMovesObjectsByAtMostOneHundredMs) {
  auto o = add();
  o->Velocity = {1, 0};
  std::vector<double> hookSteps;
  cam->AddUpdateHook([&](double s) { hookSteps.push_back(s); });
  // TimeStep reports the measured 3000 ms, while hooks and objects are given 100, so a stall
  // cannot throw objects far across the scene.
  frame(3000);
  EXPECT_DOUBLE_EQ(cam->TimeStep(), 3000);
  EXPECT_LE(o->Pos.x, 10.0 + 1e-9) << "100 ms at velocity 1 is 10 units";
  EXPECT_DOUBLE_EQ(o->Pos.x, 10);
  frame(40);
  // 10 + 40 ms at velocity 1, which is 0.1 unit per ms in effect on Pos, makes 14.
  EXPECT_DOUBLE_EQ(o->Pos.x, 14) << "below the cap the measured step is used";
  EXPECT_EQ(hookSteps, (std::vector<double>{100, 40}));
}

TEST_F(CameraFrame, PauseKeepsTimeSoTheFirstStepAfterwardsIsOneFrame) {
  auto o = add();
  o->Velocity = {1, 0};
  std::vector<double> steps;
  cam->AddUpdateHook([&](double s) { steps.push_back(s); });
  cam->TogglePause();
  EXPECT_TRUE(o->isPaused);
  // If the camera did not keep track of time while paused, the first step afterwards would take in
  // these 10 s and be cut to 100 ms, moving the object 10 units instead of 2.5.
  for (int i = 0; i < 400; ++i) frame(25);  // 10 s
  EXPECT_TRUE(steps.empty()) << "paused: no hooks";
  EXPECT_EQ(o->Pos.x, 0);
  cam->TogglePause();
  EXPECT_FALSE(o->isPaused);
  frame(25);
  EXPECT_EQ(steps, std::vector<double>{25});
  EXPECT_DOUBLE_EQ(o->Pos.x, 2.5);
}

TEST_F(CameraFrame, PausedObjectIsPlacedButNotUpdated) {
  auto o = add({100, 0});
  o->Velocity = {1, 0};
  // Pausing one object stops its movement, but the camera still shifts it on screen: 100 - 50 =
  // 50.
  o->isPaused = true;
  cam->Pos = {50, 0};
  frame();
  EXPECT_EQ(o->Pos.x, 100);
  EXPECT_EQ(o->x(), 50);
}

TEST_F(CameraFrame, ToggleFreezeFreezesAndThawsEveryObject) {
  auto a = add();
  auto b = add();
  // Marks the objects as frozen at once; isPaused follows in the next frame. Thawing clears both
  // flags without waiting for a frame.
  cam->ToggleFreeze();
  EXPECT_TRUE(a->isFreezed && b->isFreezed);
  frame();
  EXPECT_TRUE(a->isPaused && b->isPaused);
  cam->ToggleFreeze();
  EXPECT_FALSE(a->isPaused || a->isFreezed || b->isPaused || b->isFreezed);
}

// ---- layers

TEST_F(CameraFrame, LayersStackAboveTheRootsChildrenFarthestFirst) {
  auto screenBelow = std::make_shared<rt::Sprite>();
  // Goes on top of the default layer that is already there, yet ends up at index 0: adding a layer
  // puts the layers back above the root's other children.
  root->addChild(screenBelow);
  cam->AddLayer(LayerDescriptor{.name = "Back", .zDistance = 1});
  cam->AddLayer(LayerDescriptor{.name = "Front", .zDistance = 1, .dontSortDepth = true});
  EXPECT_EQ(cam->LayersCount, 3u);
  ASSERT_EQ(root->numChildren(), 4u);
  EXPECT_EQ(root->getChildAt(0), screenBelow.get());
  EXPECT_EQ(root->getChildAt(1)->name(), "default");
  EXPECT_EQ(root->getChildAt(2)->name(), "Back");
  // Layers at equal distance stay in the order they were added.
  EXPECT_EQ(root->getChildAt(3)->name(), "Front");

  cam->AddLayer(LayerDescriptor{.name = "Sky", .zDistance = 3});
  EXPECT_EQ(root->getChildAt(1)->name(), "Sky") << "a farther layer goes beneath";
  EXPECT_EQ(cam->Layers.front()->name(), "Sky");

  cam->RemoveLayer("Back");
  // An unknown name is ignored, so the count falls by one for the two calls.
  cam->RemoveLayer("Nowhere");
  EXPECT_EQ(cam->LayersCount, 3u);
  EXPECT_EQ(cam->GetLayer("Back"), nullptr);
  EXPECT_EQ(root->numChildren(), 4u);
}

TEST_F(CameraFrame, RemoveAndClearLayersRemoveTheirObjects) {
  cam->AddLayer(LayerDescriptor{.name = "Back"});
  cam->AddLayer(LayerDescriptor{.name = "Front"});
  int removed = 0;
  for (const char* l : {"default", "Back", "Front"}) {
    auto o = add({}, l);
    // OnRemove counts the objects taken out, which shows that clearing or removing a layer goes
    // through the normal removal of each object.
    o->CreateUpdateObject().OnRemove = [&] { ++removed; };
  }
  cam->ClearLayer("Front");
  EXPECT_EQ(removed, 1);
  cam->RemoveLayer("Back");
  EXPECT_EQ(removed, 2);
  cam->ClearLayers();
  EXPECT_EQ(removed, 3);
  frame();
  EXPECT_EQ(cam->ObjectCount(), 0u);
}

TEST_F(CameraFrame, FlushLeavesOneEmptyDefaultLayer) {
  cam->AddLayer(LayerDescriptor{.name = "Back"});
  int removed = 0;
  auto a = add({}, "Back");
  auto b = add();
  a->CreateUpdateObject().OnRemove = [&] { ++removed; };
  b->CreateUpdateObject().OnRemove = [&] { ++removed; };
  // An object that is culled when Flush runs, to check that such objects are dropped too. It has
  // no OnRemove, so the count below stays at 2.
  auto culled = boxObject(10, 10);
  culled->Pos = {-500, 0};
  cam->Add(culled);
  frame();
  ASSERT_TRUE(culled->culled);

  cam->Flush();
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(cam->LayersCount, 1u);
  ASSERT_EQ(cam->Layers.size(), 1u);
  EXPECT_EQ(cam->Layers[0]->name(), "default");
  EXPECT_TRUE(cam->Layers[0]->objBin.empty());
  EXPECT_TRUE(cam->GetGameObjects().empty());
  EXPECT_EQ(root->numChildren(), 1u);
  frame();
  EXPECT_EQ(cam->ObjectCount(), 0u);
}

TEST_F(CameraFrame, StayOnTopObjectIsRaisedEveryFrame) {
  // Depth sorting is off for this layer, so the order of its children comes from adding and from
  // StayOnTop alone.
  cam->AddLayer(LayerDescriptor{.name = "Front", .dontSortDepth = true});
  auto top = add({}, "Front");
  top->StayOnTop = true;
  auto later = add({}, "Front");
  Layer& front = *cam->GetLayer("Front");
  // Setting the flag moves nothing by itself; the object added later is on top until a frame runs.
  EXPECT_EQ(front.getChildAt(1), later.get());
  frame();
  EXPECT_EQ(front.getChildAt(1), top.get());
}

// ---- queries

TEST_F(CameraFrame, QueriesFindObjectsByClassAndDistance) {
  auto f1 = add<Flower>({0, 0});
  auto bird = add<Bird>({1, 1});
  // (30, 40) lies exactly 50 from the origin, on the edge of the range asked for below.
  auto f2 = add<RedFlower>({30, 40});
  auto f3 = add<Flower>({100, 0});

  EXPECT_EQ(cam->GetGameObjects<Flower>(), (std::vector<std::shared_ptr<Flower>>{f1, f2, f3}));
  EXPECT_EQ(cam->GetGameObjects().size(), 4u);
  EXPECT_EQ(cam->GetGameObjectsInRange<Flower>({0, 0}, 50), (std::vector<std::shared_ptr<Flower>>{f1, f2}))
      << "an object exactly at the radius is in range";
  EXPECT_EQ(cam->GetClosestGameObject<Flower>({90, 10}), f3);
  // The only bird is returned however far away it is; the closest query has no range limit.
  EXPECT_EQ(cam->GetClosestGameObject<Bird>({90, 10}), bird);

  f3->Remove();
  EXPECT_EQ(cam->GetGameObjects<Flower>().size(), 2u) << "a removed object is not found";
  bird->Remove();
  EXPECT_EQ(cam->GetClosestGameObject<Bird>({0, 0}), nullptr);
}

TEST_F(CameraFrame, TranslatePosKeepsTheScreenPlaceBetweenLayers) {
  cam->AddLayer(LayerDescriptor{.name = "Far", .zDistance = 4});
  cam->Pos = {80, -40};
  const Point p{300, 200};
  // Takes off the near layer's camera offset and adds the far layer's, a quarter of it: x = 300 -
  // 80 + 20 = 240 and y = 200 + 40 - 10 = 230.
  EXPECT_EQ(cam->translatePos(p, 1, "default", 1, "Far"), Point(300 - 80 + 20, 200 + 40 - 10));
  // With different depths the point shown at the same screen place is found through the screen.
  cam->Zoom = 1;
  const Point q = cam->translatePos(p, 1, "default", 2, "default");
  // Checked by placing real objects: the translated point at depth 2 must be drawn where the
  // original is drawn at depth 1.
  auto probe = add(q);
  probe->Z = 2;
  auto ref = add(p);
  frame();
  EXPECT_NEAR(probe->x(), ref->x(), 1e-9);
  EXPECT_NEAR(probe->y(), ref->y(), 1e-9);
}

// ---- particle culling and the overlay

TEST_F(CameraFrame, ParticleCullingStopsTheEffectsOfOffScreenObjects) {
  // Has to be switched on for effects to be stopped with their objects.
  cam->EnableParticleCulling = true;
  auto o = boxObject(20, 20);
  o->Pos = {100, 100};
  cam->Add(o);
  auto e = std::make_shared<FakeEffect>();
  o->addParticleEffect(e);
  frame();
  EXPECT_TRUE(e->started);
  o->Pos = {-130, 100};  // beyond the 100-unit margin
  frame();
  EXPECT_FALSE(e->started);
  EXPECT_TRUE(e->Filtered);
  // Still off screen but within the margin, so the effect starts again before the object comes
  // into view.
  o->Pos = {-90, 100};
  frame();
  EXPECT_TRUE(e->started);
}

TEST_F(CameraFrame, FpsBoxRemembersItsFirstPosition) {
  EXPECT_FALSE(cam->FPSVisible());
  cam->ShowFPS({10, 20});
  EXPECT_TRUE(cam->FPSVisible());
  // The box is the root's last child, above the layers.
  rt::DisplayObject* box = root->getChildAt(root->numChildren() - 1);
  EXPECT_EQ(box->x(), 10);
  EXPECT_NEAR(box->width(), 530, 1e-9);
  cam->HideFPS();
  EXPECT_EQ(root->numChildren(), 1u);
  cam->ShowFPS({300, 300});
  box = root->getChildAt(root->numChildren() - 1);
  EXPECT_EQ(box->x(), 10) << "later positions are ignored";
  EXPECT_EQ(box->y(), 20);
}

TEST_F(CameraFrame, FpsBoxCountsOnceShownAndCanBeDragged) {
  add();
  cam->ShowFPS({0, 0});
  // 41 frames are 1025 ms, so the text is read after a full second of counting.
  frames(41);
  auto* bar = dynamic_cast<rt::Sprite*>(root->getChildAt(root->numChildren() - 1));
  ASSERT_NE(bar, nullptr);
  auto* counter = dynamic_cast<rt::TextField*>(bar->getChildAt(0));
  ASSERT_NE(counter, nullptr);
  EXPECT_NE(counter->text().find("FPS"), std::string::npos) << counter->text();
  EXPECT_NE(counter->text().find("Game Objects : 1"), std::string::npos) << counter->text();

  vt.stage->pointerMove(100, 10);
  vt.stage->pointerDown(100, 10);
  vt.stage->pointerMove(300, 210);
  // The bar moves by the pointer's travel since the press, (300, 210) - (100, 10) = (200, 200),
  // and does not jump to the pointer itself.
  EXPECT_EQ(bar->x(), 200);
  EXPECT_EQ(bar->y(), 200);
  vt.stage->pointerUp(300, 210);
  vt.stage->pointerMove(500, 500);
  EXPECT_EQ(bar->x(), 200) << "released: the bar stays";
}
