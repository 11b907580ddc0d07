// The drawing of level 30 on one core: 800 frames of play from game time 8000 ms (seed 1, the
// opening pan over, 200 frames drawn first so that the art is rasterised), each frame's draw
// timed in the CPU time of the drawing thread. Reported against a plain copy of the frame's
// pixels measured in the same run ("x_copy"), which is what to compare between builds.
// LB_LEVEL_DRAW_PNG=FILE keeps the last frame drawn, to compare the pictures of two builds.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchGame.hpp"
#include "Runtime/Backends/Cairo/Png.hpp"
#include "Support/BenchClocks.hpp"

namespace {

void BM_LevelThirtyDraw(benchmark::State& state) {
  ::setenv("LB_RENDER_THREADS", "1", 1);  // blits drawn on the timed thread
  rt::Options options;
  options.startLevel = 30;
  options.unlockAll = true;
  BenchGame game("leveldraw", 1, options);
  while (rt::clock::now() + 25 <= 8000) game.frame(false);
  if (!GameSession::currentLevel) return state.SkipWithError("level 30 did not start");
  for (int i = 0; i < 200; ++i) game.frame(true);
  double total = 0;
  long frames = 0;
  for (auto _ : state) {
    game.frame(false);
    const double t0 = benchsupport::threadCpuNanos();
    game.app->paint(game.picture);
    total += benchsupport::threadCpuNanos() - t0;
    ++frames;
  }
  if (const char* png = std::getenv("LB_LEVEL_DRAW_PNG")) rt::cairo::writePng(game.picture, png);
  const double perFrame = total / double(frames);
  state.counters["ms_per_draw"] = perFrame / 1e6;
  state.counters["x_copy"] = perFrame / benchsupport::frameCopyNanos(benchsupport::threadCpuNanos);
}

}  // namespace

BENCHMARK(BM_LevelThirtyDraw)->Iterations(800)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
