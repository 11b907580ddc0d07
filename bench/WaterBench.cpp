// One water strip as the level has it (41 samples over the 800-unit screen, step rate 150):
// its per-frame spring step and the building of its outline path, then the same with the strip
// rasterised into an 800 x 600 frame by the renderer. Reported as a share of the 25 ms frame
// budget ("budget_pct"; aim: at most 2 % for the strip's own work, "strip_budget_pct", which
// leaves out the renderer's cost of an empty frame measured in the same run), against a plain
// copy of the frame's pixels ("x_copy"), with the heap allocations of one frame
// ("allocs_per_frame").

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <memory>

#include "Engine/Simulations/Water/Water2D.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Support/AllocationCounter.hpp"
#include "Support/BenchClocks.hpp"
#include "Support/BenchDrawing.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FrameBudgetNs = 25e6;
using benchsupport::drawing;

/// Nanoseconds of rendering an empty 800 x 600 stage (the mean of many): what every frame
/// costs the renderer before anything is drawn on it.
double emptyFrameNanos(rt::Quality quality) {
  auto stage = std::make_shared<rt::Stage>();
  stage->quality(quality);
  rt::BitmapData frame(800, 600);
  rt::Renderer& r = drawing().renderer();
  r.renderStage(*stage, frame, {});
  constexpr int runs = 200;
  const auto t0 = Clock::now();
  for (int i = 0; i < runs; ++i) r.renderStage(*stage, frame, {});
  return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / runs;
}

// The front strip of a level on a stage of its own, shown where the camera would put it.
struct Bay {
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
  std::shared_ptr<Water2D> water = std::make_shared<Water2D>();
  rt::BitmapData frame{800, 600};
  int tick = 0;

  Bay() {
    rt::random::seed(11);
    water->Init(41, 20, 90, 10, 5, 0x2DCAF3, 150);
    water->Pos = {0, 505};
    water->CreateSamples();
    water->setPosition(0, 505);
    stage->addChild(water);
    for (int i = 0; i < 200; ++i) step();  // a lively surface, and storage grown
  }
  /// One frame: a ripple-sized kick now and then, as the timers would give, then the strip's
  /// own step and redraw.
  void step() {
    if (++tick % 4 == 0) water->Splash(rt::random::next() * 800, (rt::random::next() - 0.5) * 8);
    water->Update(25);
  }
};

/// Runs `frame` once per iteration, timed on the wall clock with the heap allocations it
/// makes, and reports the frames; `emptyFrameNs` is the renderer's cost of an empty frame, if
/// the frame renders.
template <class Frame>
void timeFrames(benchmark::State& state, Frame frame, double emptyFrameNs = 0) {
  double totalNs = 0;
  std::size_t allocs = 0;
  for (auto _ : state) {
    const testsupport::AllocationCounter count;
    const auto t0 = Clock::now();
    frame();
    totalNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    allocs += count.allocations();
  }
  const double perFrame = totalNs / double(state.iterations());
  state.counters["budget_pct"] = perFrame / FrameBudgetNs * 100;
  state.counters["strip_budget_pct"] = (perFrame - emptyFrameNs) / FrameBudgetNs * 100;
  state.counters["x_copy"] = perFrame / benchsupport::frameCopyNanos(benchsupport::wallNanos);
  state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
}

void BM_WaterStepAndPath(benchmark::State& state) {
  Bay bay;
  timeFrames(state, [&] { bay.step(); });
}

void BM_WaterStepPathAndRaster(benchmark::State& state) {
  const auto quality = rt::Quality(state.range(0));
  const double empty = emptyFrameNanos(quality);
  Bay bay;
  bay.stage->quality(quality);
  rt::Renderer& r = drawing().renderer();
  r.renderStage(*bay.stage, bay.frame, {});  // warm
  timeFrames(
      state,
      [&] {
        bay.step();
        r.renderStage(*bay.stage, bay.frame, {});
      },
      empty);
}

}  // namespace

BENCHMARK(BM_WaterStepAndPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaterStepPathAndRaster)
    ->Arg(int(rt::Quality::Low))
    ->Arg(int(rt::Quality::High))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
