// What one save of the player's progress costs the frame it happens in: Main::SaveProgress of a
// full record (30 levels completed with their best scores, all 37 achievements) through the
// local store's safe flush (temporary file, sync, backup link, rename, directory sync), 100
// saves in a row. Reported as the median and the worst save against one 25 ms frame at 40 fps,
// since an achievement is won, and saved, in the middle of play.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Game/ScoreSystem.hpp"
#include "Main.hpp"

namespace {

constexpr double kFrameMs = 25;
constexpr int kSaves = 100;

// The progress of a player who has done everything.
void fillFullRecord() {
  GameSession::GameProgress.clear();
  for (int level = 0; level <= 30; ++level) GameSession::GameProgress.push_back(level);
  ScoreSystem::MaxScores.emplace();
  for (int level = 0; level < 30; ++level) ScoreSystem::MaxScores->push_back(1234.5 + level * 101.25);
  ScoreSystem::FinalScore(48210);
  ScoreSystem::UnlockedAchievements.clear();
  for (Achievement* a : ScoreSystem::Achievements()) {
    a->available = 0;
    ScoreSystem::UnlockedAchievements.push_back(*a);
  }
}

void BM_SaveProgress(benchmark::State& state) {
  const auto dir = std::filesystem::path(LB_BUILD_DIR) / "bench-tmp" / "save-progress";
  std::filesystem::remove_all(dir);
  fillFullRecord();
  Main root;  // not on a stage: no start-up, only its store
  root.DataDir = dir;
  root.SaveProgress();  // the store's file and backup exist from here on, as in a long game

  std::vector<double> ms;
  ms.reserve(kSaves);
  for (auto _ : state) {
    ms.clear();
    for (int i = 0; i < kSaves; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      root.SaveProgress();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(ms.begin(), ms.end());
  const double median = (ms[kSaves / 2 - 1] + ms[kSaves / 2]) / 2, worst = ms.back();
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = worst;
  state.counters["median_of_frame_%"] = 100 * median / kFrameMs;
  state.counters["worst_of_frame_%"] = 100 * worst / kFrameMs;
  std::printf("SaveProgress, %d saves of a full record: median %.3f ms (%.1f %% of a 25 ms frame), worst %.3f ms (%.1f %%)\n",
              kSaves, median, 100 * median / kFrameMs, worst, 100 * worst / kFrameMs);
  ScoreSystem::ResetEverything();
  Main::Reset();
}

BENCHMARK(BM_SaveProgress)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
