// The level selection in use, headless at 800 x 600: the bay, 30 hanging buttons on 25 sticks
// under 5 flapping birds, the strings redrawn every frame, and the pointer sweeping over the
// columns (lifting buttons, showing hints, letting them swing). Reported per frame: the update
// alone, update and drawing, each as a fraction of the 25 ms frame budget, and against a
// baseline of the same run: the root with no screen at all, updated and drawn the same way.

#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchGame.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Game/UI/MainMenu.hpp"
#include "Runtime/Display/Stage.hpp"

namespace {

using WallClock = std::chrono::steady_clock;
constexpr int kFrames = 40 * 20;  // 20 seconds at 25 ms

/// The program started with its menu taken away; with `screen`, the level selection.
struct ScreenRun {
  BenchGame game{"levels", 7};
  long frames = 0;

  explicit ScreenRun(bool screen) {
    MainMenu::Hide();
    GameSession::GameProgress = {0, 1, 2, 3, 4, 5, 6, 7};
    if (screen) LevelsScreen::Show();
    for (int f = 0; f < 80; ++f) step(false);  // the birds start flapping, notices pass
  }
  ~ScreenRun() { LevelsScreen::Hide(); }

  /// One 25 ms frame; every 10 frames the pointer rests on another button, row by row.
  void step(bool draw) {
    ++frames;
    if (frames % 10 == 0) {
      const long n = frames / 10;
      game.app->stage().pointerMove(90 + 150.0 * double(n % 5), 180 + 50.0 * double((n / 5) % 6));
    }
    game.frame(draw);
  }

  /// Wall seconds for kFrames frames.
  double time(bool draw) {
    const auto begin = WallClock::now();
    for (int f = 0; f < kFrames; ++f) step(draw);
    return std::chrono::duration<double>(WallClock::now() - begin).count();
  }
};

void BM_LevelsScreenFrame(benchmark::State& state) {
  for (auto _ : state) {
    double baseUpdate = 0, baseFull = 0, update = 0, full = 0;
    {
      ScreenRun base(false);
      baseUpdate = base.time(false);
      baseFull = base.time(true);
    }
    {
      ScreenRun run(true);
      if (!LevelsScreen::instance || LevelsScreen::Levels.size() != 30) {
        state.SkipWithError("the level selection did not show its 30 buttons");
        return;
      }
      update = run.time(false);
      full = run.time(true);
    }
    state.SetIterationTime(full);
    const double perFrame = 1.0 / kFrames / 0.025;
    state.counters["update_of_25ms_budget"] = update * perFrame;
    state.counters["frame_of_25ms_budget"] = full * perFrame;
    state.counters["baseline_frame_of_25ms_budget"] = baseFull * perFrame;
    state.counters["frame_vs_baseline"] = full / baseFull;
    state.counters["update_vs_baseline"] = update / baseUpdate;
  }
}

BENCHMARK(BM_LevelsScreenFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
