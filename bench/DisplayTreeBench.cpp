// Display-tree traversal and event dispatch at 1,000 to 10,000 objects: the cost per object
// must stay flat (linear scaling). Reported per object, against a plain walk over a vector of
// the same objects as the baseline measured in the same run.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/Display/MovieClip.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Time/Clock.hpp"

namespace {

// A tree like a level's: layers of containers, each holding clips with a shape inside.
struct Scene {
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
  std::vector<std::shared_ptr<rt::MovieClip>> clips;
  int listenerHits = 0;
  explicit Scene(int objects) {
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->frames.resize(4);
    for (int layer = 0; layer < 10; ++layer) {
      auto l = std::make_shared<rt::Sprite>();
      stage->addChild(l);
      for (int i = 0; i < objects / 10; ++i) {
        auto c = std::make_shared<rt::MovieClip>();
        c->setTimeline(timeline);
        auto s = std::make_shared<rt::Shape>();
        s->graphics().beginFill(0xff0000);
        s->graphics().drawCircle(0, 0, 10);
        c->addChild(s);
        c->setPosition(i % 800, layer * 60);
        c->addEventListener("ping", [this](rt::Event&) { ++listenerHits; });
        l->addChild(c);
        clips.push_back(c);
      }
    }
  }
};

void BM_StageTick(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  for (auto _ : state) scene.stage->tick();
  state.counters["ns_per_object"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DispatchToEveryObject(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  rt::Event ping("ping", true);
  for (auto _ : state)
    for (auto& c : scene.clips) c->dispatchEvent(ping);
  state.counters["ns_per_object"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HitTestPointer(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  double x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.stage->hitTarget({x, 300}));
    x = x >= 799 ? 0 : x + 1;
  }
  state.counters["ns_per_object"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Baseline: touching every object once through a flat vector.
void BM_BaselineVectorWalk(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  double sum = 0;
  for (auto _ : state) {
    for (auto& c : scene.clips) sum += c->x();
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_object"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_BaselineVectorWalk)->Arg(1000)->Arg(10000);
BENCHMARK(BM_StageTick)->Arg(1000)->Arg(3000)->Arg(10000);
BENCHMARK(BM_DispatchToEveryObject)->Arg(1000)->Arg(3000)->Arg(10000);
BENCHMARK(BM_HitTestPointer)->Arg(1000)->Arg(3000)->Arg(10000);
BENCHMARK_MAIN();
