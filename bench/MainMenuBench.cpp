// The main menu's living bay, headless at 800 x 600: ten game seconds of the menu (three
// strips of water, the boat, the bird with its present, the pigs, the buttons) updated and
// drawn every frame, against the same frames of the bare root with the menu hidden, measured
// in the same run. Reported: each frame's update and drawing time as a fraction of the 25 ms
// frame budget, and the menu's cost over the bare frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "Engine/EngineSettings.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSettings.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/UI/ComboNotif.hpp"
#include "Game/UI/MainMenu.hpp"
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
constexpr int kFrames = 10 * 40;  // ten game seconds at 25 ms

/// The program started on its menu and three seconds on: the quality raised to medium and
/// the welcome notice sliding over the menu, as a new player sees it. Without the menu, the
/// root is left with the camera's empty layers and the notice.
struct MenuRun {
  std::unique_ptr<rt::App> app;
  std::shared_ptr<Main> root;
  rt::BitmapData frame;

  explicit MenuRun(bool withMenu) {
    rt::log::setQuiet(true);
    rt::clock::useVirtual(0);
    rt::random::seed(5);
    rt::Options options;
    options.headless = true;
    const auto data = std::filesystem::temp_directory_path() / "ladybug-bay-menu-bench";
    std::filesystem::remove_all(data);
    options.dataDir = data.string();
    app = std::make_unique<rt::App>(options);
    root = std::make_shared<Main>();
    app->stage().addChild(root);
    for (int f = 0; f < 120; ++f) step();
    if (!withMenu) MainMenu::Hide();
  }
  ~MenuRun() {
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

  void step(bool draw = true) {
    rt::clock::advance(25);
    app->loop().runFrame();
    if (draw) app->paint(frame);
  }
};

/// Wall seconds per frame of the run, updated (and drawn when `draw`).
double framesCost(benchmark::State& state, bool withMenu, bool draw) {
  MenuRun run(withMenu);
  if (withMenu != static_cast<bool>(MainMenu::instance)) {
    state.SkipWithError("the menu is not where the run expects it");
    return 0;
  }
  const auto begin = WallClock::now();
  for (int f = 0; f < kFrames; ++f) run.step(draw);
  return std::chrono::duration<double>(WallClock::now() - begin).count() / kFrames;
}

/// The best of the iterations for each figure: the machine is shared, and a slower frame
/// says more about the neighbours than about the menu.
void BM_MenuFrameAgainstBareFrame(benchmark::State& state) {
  double bare = 1e9, menu = 1e9, menuUpdate = 1e9;
  for (auto _ : state) {
    bare = std::min(bare, framesCost(state, false, true));
    const double m = framesCost(state, true, true);
    menu = std::min(menu, m);
    menuUpdate = std::min(menuUpdate, framesCost(state, true, false));
    state.SetIterationTime(m * kFrames);
  }
  state.counters["menu_frame_of_25ms_budget"] = menu / 0.025;
  state.counters["menu_update_of_25ms_budget"] = menuUpdate / 0.025;
  state.counters["bare_frame_of_25ms_budget"] = bare / 0.025;
  state.counters["menu_over_bare"] = bare > 0 ? menu / bare : 0;
}

BENCHMARK(BM_MenuFrameAgainstBareFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
