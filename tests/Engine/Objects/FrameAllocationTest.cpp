// Once a scene is placed, a camera frame allocates nothing: no list growth, no callback copies,
// no strings. The global allocator of this test program counts while a scope asks it to.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Engine/Objects/SceneFixture.hpp"
#include "Support/AllocationCounter.hpp"

namespace {

using FrameAllocation = enginetest::Scene;

/// Counts the heap allocations made while `fn` runs.
template <class F>
long allocationsDuring(F fn) {
  const testsupport::AllocationCounter count;
  fn();
  return long(count.allocations());
}

}  // namespace

TEST_F(FrameAllocation, AHundredFramesOfAPlacedSceneAllocateNothing) {
  cam->AddLayer(LayerDescriptor{.name = "Back"});
  cam->AddLayer(LayerDescriptor{.name = "Front", .dontSortDepth = true});
  cam->AddLayer(LayerDescriptor{.name = "Crowd", .sortByYPos = true, .SortingFrequency = 50});
  cam->Constrains = Camera2D::Constraints{.left = 1, .top = -1000, .right = 1, .down = 1};
  cam->EnableParticleCulling = true;

  std::vector<std::shared_ptr<GameObject>> objs;
  long updates = 0;
  double hookTime = 0;
  const char* layers[] = {"default", "Back", "Front", "Crowd"};
  for (int i = 0; i < 1000; ++i) {
    auto o = enginetest::boxObject(8, 8);
    o->Pos = {double(40 + (i * 37) % 700), double(40 + (i * 53) % 500)};
    o->LayerDepth(i % 7);
    if (i % 3 == 0) o->Velocity = {(i % 5 - 2) * 0.01, (i % 7 - 3) * 0.01};
    if (i % 4 == 0) o->Acceleration = {0, 0.0001};
    if (i % 10 == 0) o->CreateUpdateObject().OnUpdate = [&updates] { ++updates; };
    if (i % 10 == 5) {
      o->CreateUpdateObject().OnUpdate = [&updates](GameObject*) { ++updates; };
      o->UpdateObject->target = o;
    }
    if (i % 50 == 0) o->StayOnTop = true;
    if (i % 100 == 0) o->Rotation = i;
    o->addParticleEffect(std::make_shared<enginetest::FakeEffect>());
    cam->Add(o, layers[i % 4]);
    objs.push_back(o);
  }
  cam->AddUpdateHook([&hookTime](double step) { hookTime += step; });
  // Followed at the centre, so the view stays on the scene: no object crosses the culling band.
  objs[0]->Pos = {400, 300};
  objs[0]->Velocity = {};
  cam->AttachTo(objs[0]);
  frames(5);  // placed, sorted, lists at their working size

  const long during = allocationsDuring([&] { frames(100); });
  EXPECT_EQ(during, 0);
  EXPECT_EQ(updates, 105 * 200) << "the callbacks really ran";
  EXPECT_DOUBLE_EQ(hookTime, 105 * 25);
}

TEST_F(FrameAllocation, ForgettingObjectsAndHooksAndCompactingAllocateNothing) {
  std::vector<std::shared_ptr<GameObject>> objs;
  for (int i = 0; i < 200; ++i) objs.push_back(add({double(i), 10}));
  const auto hook = cam->AddUpdateHook([](double) {});
  frame();
  const long during = allocationsDuring([&] {
    for (int i = 0; i < 200; i += 2) cam->Remove(*objs[std::size_t(i)]);
    cam->RemoveUpdateHook(hook);
    frames(10);
  });
  EXPECT_EQ(during, 0);
  EXPECT_EQ(cam->ObjectCount(), 100u);
}
