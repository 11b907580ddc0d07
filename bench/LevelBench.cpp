// A level in play for 60 game seconds, headless at 800 x 600: level 5 (every kind of object of
// its layout, both water strips, fish, seagulls and pigs spawned), the hero throwing every few
// seconds at the flowers. Reported: game seconds per wall second with and without drawing each
// frame, and the frame's update and drawing time as a fraction of the 25 ms frame budget.

#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchGame.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/Hero.hpp"

namespace {

using WallClock = std::chrono::steady_clock;

rt::Options levelFive() {
  rt::Options options;
  options.startLevel = 5;
  options.unlockAll = true;
  return options;
}

/// The program started on level 5 and brought to the end of its overview.
struct LevelRun {
  BenchGame game{"level", 5, levelFive()};

  LevelRun() {
    for (int f = 0; f < 800 && GameSession::gameState != GameState::Playing; ++f) step(false);
  }

  /// One 25 ms frame; every 6 s of play a release aimed at the sky, alternately left and right.
  void step(bool draw) {
    ++frames;
    if (GameSession::gameState == GameState::Playing && frames % 240 == 0) {
      const double x = (frames / 240) % 2 ? 250 : 560;
      game.app->stage().pointerMove(x, 100);
      game.app->stage().pointerDown(x, 100);
      game.app->stage().pointerUp(x, 100);
    }
    game.frame(draw);
  }
  long frames = 0;
};

void playMinute(benchmark::State& state, bool draw) {
  constexpr int kFrames = 60 * 40;  // 60 game seconds at 25 ms
  for (auto _ : state) {
    LevelRun run;
    if (!GameSession::currentLevel) {
      state.SkipWithError("level 5 did not start");
      return;
    }
    const auto begin = WallClock::now();
    for (int f = 0; f < kFrames; ++f) run.step(draw);
    const double wall = std::chrono::duration<double>(WallClock::now() - begin).count();
    state.SetIterationTime(wall);
    state.counters["game_s_per_wall_s"] = 60.0 / wall;
    state.counters["frame_of_25ms_budget"] = wall / kFrames / 0.025;
  }
}

void BM_LevelMinuteUpdateOnly(benchmark::State& state) { playMinute(state, false); }
void BM_LevelMinuteWithRendering(benchmark::State& state) { playMinute(state, true); }

BENCHMARK(BM_LevelMinuteUpdateOnly)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelMinuteWithRendering)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
