// What one save of the player's progress costs the save worker: Main::SaveProgress of a full
// record (30 levels completed with their best scores, all 37 achievements) written through the
// local store's safe flush (temporary file, sync, backup link, rename, directory sync), 100
// saves in a row, each waited for. Reported as the median and the worst save against one 25 ms
// frame at 40 fps: how many frames of play a save spans on the worker (the frame that asks for
// it only hands over a snapshot: bench/AchievementFrameBench.cpp).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "BenchGame.hpp"

namespace {

constexpr double kFrameMs = 25;
constexpr int kSaves = 100;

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
      root.WaitForSaves();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(ms.begin(), ms.end());
  const double median = (ms[kSaves / 2 - 1] + ms[kSaves / 2]) / 2, worst = ms.back();
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = worst;
  state.counters["median_of_frame_%"] = 100 * median / kFrameMs;
  state.counters["worst_of_frame_%"] = 100 * worst / kFrameMs;
  std::printf(
      "SaveProgress, %d saves of a full record: median %.3f ms (%.1f %% of a 25 ms frame), worst %.3f ms (%.1f %%)\n",
      kSaves, median, 100 * median / kFrameMs, worst, 100 * worst / kFrameMs);
  ScoreSystem::ResetEverything();
  Main::Reset();
}

BENCHMARK(BM_SaveProgress)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
