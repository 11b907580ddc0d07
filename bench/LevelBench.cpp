// A level in play for 60 game seconds, headless at 800 x 600: level 5 (every kind of object of
// its layout, both water strips, fish, seagulls and pigs spawned), the hero throwing every few
// seconds at the flowers. Reported: game seconds per wall second with and without drawing each
// frame, and the frame's update and drawing time as a fraction of the 25 ms frame budget.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "Engine/EngineSettings.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSettings.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/Hero.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/UI/ComboNotif.hpp"
#include "Main.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Runtime/Time/Tween.hpp"

namespace {

using WallClock = std::chrono::steady_clock;

/// The program started on level 5 and brought to the end of its overview.
struct LevelRun {
  std::unique_ptr<rt::App> app;
  std::shared_ptr<Main> root;
  rt::BitmapData frame;

  LevelRun() {
    rt::log::setQuiet(true);
    rt::clock::useVirtual(0);
    rt::random::seed(5);
    rt::Options options;
    options.headless = true;
    options.startLevel = 5;
    options.unlockAll = true;
    const auto data = std::filesystem::temp_directory_path() / "ladybug-bay-level-bench";
    std::filesystem::remove_all(data);
    options.dataDir = data.string();
    app = std::make_unique<rt::App>(options);
    root = std::make_shared<Main>();
    app->stage().addChild(root);
    for (int f = 0; f < 800 && Main::gameState != GameState::Playing; ++f) step(false);
  }
  ~LevelRun() {
    GameSettings::Reset();
    root->removeFromParent();
    root.reset();
    Main::Reset();
    ScoreSystem::ResetEverything();
    ComboNotif::Reset();
    GameConst::Reset();
    EngineSettings::Reset();
    rt::Tween::stopAll();
    rt::Delay::cancelAll();
    app.reset();
    rt::clock::useReal();
  }

  /// One 25 ms frame; every 6 s of play a release aimed at the sky, alternately left and right.
  void step(bool draw) {
    ++frames;
    if (Main::gameState == GameState::Playing && frames % 240 == 0) {
      const double x = (frames / 240) % 2 ? 250 : 560;
      app->stage().pointerMove(x, 100);
      app->stage().pointerDown(x, 100);
      app->stage().pointerUp(x, 100);
    }
    rt::clock::advance(25);
    app->loop().runFrame();
    if (draw) app->paint(frame);
  }
  long frames = 0;
};

void playMinute(benchmark::State& state, bool draw) {
  constexpr int kFrames = 60 * 40;  // 60 game seconds at 25 ms
  for (auto _ : state) {
    LevelRun run;
    if (!Main::currentLevel) {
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
