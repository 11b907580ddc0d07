// One camera frame (motion, hooks, every object's update and placement, sorting and culling)
// with 100 to 10,000 plain game objects: the cost per object must stay flat. Reported per
// object, against two baselines measured in the same run: touching the same objects (integrate,
// write the display position) and the same integration over a plain vector of points. A second
// figure counts heap allocations over 100 frames once the objects are placed (expected: 0).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "Engine/EngineSettings.hpp"
#include "Engine/Objects/GameObject.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Support/AllocationCounter.hpp"

namespace {

// A level-like scene: three layers, objects spread over the screen, a third of them moving.
struct Scene {
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
  std::shared_ptr<rt::Sprite> root = std::make_shared<rt::Sprite>();
  std::unique_ptr<Camera2D> cam;
  std::vector<std::shared_ptr<GameObject>> objs;

  explicit Scene(int n) {
    rt::clock::useVirtual(0);
    stage->addChild(root);
    cam = std::make_unique<Camera2D>(root);
    cam->AddLayer(LayerDescriptor{.name = "Back"});
    cam->AddLayer(LayerDescriptor{.name = "Front", .dontSortDepth = true});
    const char* layers[] = {"default", "Back", "Front"};
    for (int i = 0; i < n; ++i) {
      auto o = std::make_shared<GameObject>();
      o->Pos = {double(20 + (i * 37) % 760), double(20 + (i * 53) % 560)};
      if (i % 3 == 0) o->Velocity = {(i % 5 - 2) * 0.001, (i % 7 - 3) * 0.001};
      cam->Add(o, layers[i % 3]);
      objs.push_back(o);
    }
    for (int f = 0; f < 3; ++f) frame();
  }
  ~Scene() {
    cam.reset();
    rt::clock::useReal();
  }
  void frame() {
    rt::clock::advance(25);
    cam->UpdateCam();
    // The movers turn back now and then, so that nobody drifts off screen: crossing the
    // culling band is a change of the scene, not the steady frame measured here.
    if (++frames % 400 == 0)
      for (auto& o : objs) o->Velocity = o->Velocity * -1;
  }
  long frames = 0;
};

void perObject(benchmark::State& state) {
  state.counters["ns_per_object"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CameraFrame(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  for (auto _ : state) scene.frame();
  perObject(state);
  const testsupport::AllocationCounter count;
  for (int f = 0; f < 100; ++f) scene.frame();
  state.counters["allocs_per_100_frames"] = double(count.allocations());
}

// Baseline for memory: the least a frame must do to the same objects — integrate each and write
// its display position — without the camera's bookkeeping. Both grow alike once the objects
// (about 2 KB each) no longer fit the caches; their ratio is the camera's own share.
void BM_TouchEveryObject(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  for (auto _ : state) {
    const double k = 25 * EngineSettings::SpeedFactor;
    for (auto& o : scene.objs) {
      o->Pos += o->Velocity * k;
      o->setPosition(o->Pos.x - scene.cam->Pos.x, o->Pos.y - scene.cam->Pos.y);
    }
  }
  perObject(state);
}

// Baseline for arithmetic: the same integration over plain points, no display tree.
void BM_PlainIntegration(benchmark::State& state) {
  struct Body {
    rt::Point pos, vel, acc;
  };
  std::vector<Body> bodies(std::size_t(state.range(0)));
  for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i].vel = {i % 3 == 0 ? 0.001 : 0.0, 0};
  for (auto _ : state) {
    const double k = 25 * EngineSettings::SpeedFactor;
    for (auto& b : bodies) {
      b.vel += b.acc * k;
      b.pos += b.vel * k;
    }
    benchmark::DoNotOptimize(bodies.data());
  }
  perObject(state);
}

}  // namespace

BENCHMARK(BM_CameraFrame)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000);
BENCHMARK(BM_TouchEveryObject)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000);
BENCHMARK(BM_PlainIntegration)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
