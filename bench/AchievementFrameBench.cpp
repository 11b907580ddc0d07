// The frame in which an achievement is won against a plain frame of the same level, in the same
// run: level 5 in play with a full record of progress behind it (30 levels, every best score,
// 36 achievements, so that the save is as big as it gets), pairs of a plain frame and a frame in
// which "Heads Up" is won (its notice and its save), a second of play between pairs. Frames are
// updated and drawn, as the desktop does every frame, and timed on the wall clock, since a sync
// blocks without using the core. Reported: the medians of both and their ratio, for
//   - the save written and synced before the frame ends (how the game saved before the worker),
//   - the snapshot handed to the worker (the game's way),
//   - the notice alone, without its save: what the win costs the frame besides saving.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchGame.hpp"
#include "Game/GameState.hpp"
#include "Game/UI/ComboNotif.hpp"
#include "Runtime/Events/Event.hpp"
#include "Support/BenchClocks.hpp"

namespace {

constexpr int kPairs = 120;
constexpr int kFramesBetween = 40;

rt::Options levelFive() {
  rt::Options options;
  options.startLevel = 5;
  options.unlockAll = true;
  return options;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

enum class Win { SaveInFrame, SaveOnWorker, NoticeOnly };

void wonFrame(benchmark::State& state, Win how) {
  BenchGame game{"achievement-frame", 5, levelFive()};
  for (int f = 0; f < 800 && GameSession::gameState != GameState::Playing; ++f) game.frame(false);
  fillFullRecord(&ScoreSystem::AC_HitOnTheHead);
  game.root->WaitForEachSave = how == Win::SaveInFrame;

  bool win = false;
  game.app->stage().addEventListener(rt::events::EnterFrame, [&win, how](rt::Event&) {
    if (!win) return;
    if (how == Win::NoticeOnly)
      ComboNotif::Show(ScoreSystem::AC_HitOnTheHead.text);
    else
      ScoreSystem::RegisterAchievement(ScoreSystem::AC_HitOnTheHead);
  });
  std::vector<double> plain, won;
  for (auto _ : state) {
    plain.clear();
    won.clear();
    for (int pair = 0; pair < kPairs; ++pair) {
      // "Heads Up" can be won again; the rest of the record stays.
      ScoreSystem::AC_HitOnTheHead.available = 1;
      std::erase_if(ScoreSystem::UnlockedAchievements, [](const Achievement& a) { return a.id == "AC_HitOnTheHead"; });
      double t0 = benchsupport::wallNanos();
      game.frame(true);
      plain.push_back(benchsupport::wallNanos() - t0);
      win = true;
      t0 = benchsupport::wallNanos();
      game.frame(true);
      won.push_back(benchsupport::wallNanos() - t0);
      win = false;
      game.root->WaitForSaves();  // untimed: each pair starts with the disk at rest
      for (int f = 0; f < kFramesBetween; ++f) game.frame(false);
    }
  }
  const double p = median(plain) / 1e6, w = median(won) / 1e6;
  state.counters["plain_ms"] = p;
  state.counters["won_ms"] = w;
  state.counters["won_x_plain"] = w / p;
  const char* what = how == Win::SaveInFrame    ? "save written in the frame"
                     : how == Win::SaveOnWorker ? "save on the worker"
                                                : "notice alone, no save";
  std::printf("%s: plain frame %.3f ms, frame winning an achievement %.3f ms: %.2fx\n", what, p, w, w / p);
}

void BM_SaveWrittenInTheFrame(benchmark::State& state) { wonFrame(state, Win::SaveInFrame); }
void BM_SaveOnTheWorker(benchmark::State& state) { wonFrame(state, Win::SaveOnWorker); }
void BM_NoticeAlone(benchmark::State& state) { wonFrame(state, Win::NoticeOnly); }

BENCHMARK(BM_SaveWrittenInTheFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOnTheWorker)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoticeAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
