// The main menu's living bay, headless at 800 x 600: ten game seconds of the menu (three
// strips of water, the boat, the bird with its present, the pigs, the buttons) updated and
// drawn every frame, against the same frames of the bare root with the menu hidden, measured
// in the same run. Reported: each frame's update and drawing time as a fraction of the 25 ms
// frame budget, and the menu's cost over the bare frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "BenchGame.hpp"
#include "Game/UI/MainMenu.hpp"

namespace {

using WallClock = std::chrono::steady_clock;
constexpr int kFrames = 10 * 40;  // ten game seconds at 25 ms

/// The program started on its menu and three seconds on: the quality raised to medium and
/// the welcome notice sliding over the menu, as a new player sees it. Without the menu, the
/// root is left with the camera's empty layers and the notice.
struct MenuRun {
  BenchGame game{"menu", 5};

  explicit MenuRun(bool withMenu) {
    for (int f = 0; f < 120; ++f) game.frame(true);
    if (!withMenu) MainMenu::Hide();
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
  for (int f = 0; f < kFrames; ++f) run.game.frame(draw);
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
