// Particles at work on an 800 x 600 stage at the game's MEDIUM quality: a frame's update (the
// timers with every particle tick and emission, the stage tick, the camera) and its render, as
// a share of the 25 ms frame budget.
//
//   BM_BusySky/live:N  N live particles of the finale's bursts (red dots and flowers), kept up
//                  by new bursts at random places as old ones fade. Aim: at most 15 % of the
//                  budget at 2,000, and a cost per particle ("ns_per_particle") that stays flat
//                  from 200 to 2,000. With threads:1 the renderer blits on the frame's own
//                  thread only (threads:0, its default bands).
//   BM_EveryBurst/live:N  the same with all four bursts in turn (stars, feathers, flowers,
//                  dots): the feathers, growing to twice their size, are the largest particles.
//   BM_FinalePeak  the last level's fireworks (seeded) around their busiest moment.
//
// Counters, all of the wall-clock time of a frame (the renderer draws its blits in bands on
// worker threads): "budget_pct" is the particles' share (the frame less an empty frame of the
// same scene, measured in the same run), "frame_budget_pct" the whole frame, "update_pct" and
// "render_pct" its two halves, "cpu_pct" the CPU time the whole frame took on every thread,
// "x_copy" the frame against a plain copy of its pixels, "live" the particles shown. On a
// machine busy with other work the wall-clock figures come out high.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Particles/ParticleSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Game/Particles/BirdFeathers.hpp"
#include "Game/Particles/Fireworks.hpp"
#include "Game/Particles/FlowerExplosion.hpp"
#include "Game/Particles/HeroHitStars.hpp"
#include "Game/Particles/RedDotExplosion.hpp"
#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/FrameLoop.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Support/BenchClocks.hpp"
#include "Support/BenchDrawing.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FrameBudgetNs = 25e6;
using benchsupport::drawing;
using benchsupport::processCpuNanos;

double since(Clock::time_point t0) { return std::chrono::duration<double, std::nano>(Clock::now() - t0).count(); }

const rt::SymbolLibrary& art() {
  static const auto lib = [] {
    auto l = std::make_unique<rt::SymbolLibrary>();
    const auto dir = std::filesystem::path(LB_SOURCE_DIR) / "assets" / "symbols";
    l->loadFile(dir / "palette.json");
    l->loadFile(dir / "particles.json");
    return l;
  }();
  return *lib;
}

// A sky over the bay, the camera, and the registry fresh, on the virtual clock.
struct Sky {
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
  rt::FrameLoop loop{*stage};
  std::shared_ptr<rt::Sprite> root = std::make_shared<rt::Sprite>();
  std::unique_ptr<Camera2D> cam;
  std::shared_ptr<GameObject> anchor = std::make_shared<GameObject>();
  rt::BitmapData frame{800, 600};
  rt::Renderer* renderer = &drawing().renderer();
  double updateNs = 0, renderNs = 0, cpuNs = 0;

  explicit Sky(std::uint64_t seed) {
    rt::clock::useVirtual(0);
    rt::log::setQuiet(true);
    ParticleManager::resetInstance();
    ParticleManager::getInstance().Skins.Library(&art());
    rt::random::seed(seed);
    stage->quality(rt::Quality::Medium);
    stage->addChild(root);
    auto sky = std::make_shared<rt::Sprite>();
    rt::Paint p;
    p.kind = rt::Paint::Kind::Linear;
    p.y1 = 600;
    p.stops = {{0, 0x5FB8EC}, {1, 0xD6F0FB}};
    sky->graphics().beginPaintFill(p);
    sky->graphics().drawRect(0, 0, 800, 600);
    sky->graphics().endFill();
    root->addChild(sky);
    cam = std::make_unique<Camera2D>(root);
    cam->Add(anchor, "default");
  }
  ~Sky() {
    cam.reset();
    ParticleManager::resetInstance();
  }
  /// One frame: its update and its render, timed.
  void step() {
    const double cpu0 = processCpuNanos();
    auto t0 = Clock::now();
    rt::clock::advance(25);
    loop.runFrame();
    updateNs += since(t0);
    t0 = Clock::now();
    renderer->renderStage(*stage, frame, {});
    renderNs += since(t0);
    cpuNs += processCpuNanos() - cpu0;
  }
  [[nodiscard]] std::size_t live() const {
    std::size_t n = 0;
    for (const auto& s : ParticleManager::getInstance().Systems()) n += s->m_ActiveParts.size();
    return n;
  }
  /// New bursts at random places until `target` particles are alive or about to be: red dots
  /// or flowers by the toss of a coin, as the finale has them.
  void keepUp(std::size_t target) {
    std::size_t coming = live();
    while (coming < target) {
      anchor->Pos = {60 + rt::random::next() * 680, 60 + rt::random::next() * 440};
      if (rt::random::next() > 0.5) {
        RedDotExplosion(anchor).Start(false);
        coming += RedDotExplosion::Recipe.Strength;
      } else {
        FlowerExplosion(anchor).Start(false);
        coming += FlowerExplosion::Recipe.Strength;
      }
    }
  }
  /// The same with every burst of the game in turn: stars, feathers, flowers, red dots.
  void keepUpMixed(std::size_t target) {
    std::size_t coming = live();
    while (coming < target) {
      anchor->Pos = {60 + rt::random::next() * 680, 60 + rt::random::next() * 440};
      switch (turn++ % 4) {
        case 0:
          HeroHitStars(anchor).Start(false);
          coming += HeroHitStars::Recipe.Strength;
          break;
        case 1:
          BirdFeathers(anchor).Start();
          coming += BirdFeathers::Recipe.Strength;
          break;
        case 2:
          FlowerExplosion(anchor).Start(false);
          coming += FlowerExplosion::Recipe.Strength;
          break;
        default:
          RedDotExplosion(anchor).Start(false);
          coming += RedDotExplosion::Recipe.Strength;
          break;
      }
    }
  }
  int turn = 0;
};

/// Nanoseconds of a frame of the same scene without particles, drawn by `renderer` (null:
/// the default one).
double emptyFrameNanos(rt::Renderer* renderer = nullptr) {
  static std::map<rt::Renderer*, double> measured;
  if (const auto it = measured.find(renderer); it != measured.end()) return it->second;
  Sky sky(1);
  if (renderer) sky.renderer = renderer;
  for (int i = 0; i < 20; ++i) sky.step();
  sky.updateNs = sky.renderNs = 0;
  constexpr int frames = 200;
  for (int i = 0; i < frames; ++i) sky.step();
  return measured[renderer] = (sky.updateNs + sky.renderNs) / frames;
}

void report(benchmark::State& state, const Sky& sky, double frames, double liveSum, double emptyNs) {
  const double update = sky.updateNs / frames, render = sky.renderNs / frames;
  const double particles = update + render - emptyNs;
  const double live = liveSum / frames;
  state.counters["budget_pct"] = particles / FrameBudgetNs * 100;
  state.counters["cpu_pct"] = sky.cpuNs / frames / FrameBudgetNs * 100;
  state.counters["frame_budget_pct"] = (update + render) / FrameBudgetNs * 100;
  state.counters["update_pct"] = update / FrameBudgetNs * 100;
  state.counters["render_pct"] = render / FrameBudgetNs * 100;
  state.counters["x_copy"] = (update + render) / benchsupport::frameCopyNanos(benchsupport::wallNanos);
  state.counters["live"] = live;
  state.counters["ns_per_particle"] = live > 0 ? particles / live : 0;
}

template <bool Mixed>
void busySky(benchmark::State& state) {
  const auto target = std::size_t(state.range(0));
  static rt::Renderer oneThread(drawing().canvases(), 1);
  rt::Renderer* renderer = state.range(1) == 1 ? &oneThread : nullptr;
  const double empty = emptyFrameNanos(renderer);
  Sky sky(5);
  if (renderer) sky.renderer = renderer;
  auto keepUp = [&] { Mixed ? sky.keepUpMixed(target) : sky.keepUp(target); };
  for (int i = 0; i < 160; ++i) {  // four seconds: the bursts in their steady flow
    keepUp();
    sky.step();
  }
  sky.updateNs = sky.renderNs = sky.cpuNs = 0;
  double frames = 0, liveSum = 0;
  for (auto _ : state) {
    const double cpu0 = processCpuNanos();
    const auto t0 = Clock::now();
    keepUp();
    sky.updateNs += since(t0);
    sky.cpuNs += processCpuNanos() - cpu0;
    sky.step();
    liveSum += double(sky.live());
    ++frames;
  }
  report(state, sky, frames, liveSum, empty);
}
void BM_BusySky(benchmark::State& state) { busySky<false>(state); }
void BM_EveryBurst(benchmark::State& state) { busySky<true>(state); }

/// The frame of the seeded finale with the most particles alive.
int finalePeakFrame() {
  static const int peak = [] {
    Sky sky(30);
    Fireworks show(*sky.cam);
    show.Start(nullptr);
    std::size_t most = 0;
    int at = 0;
    for (int f = 1; show.Running(); ++f) {
      rt::clock::advance(25);
      sky.loop.runFrame();
      if (sky.live() > most) {
        most = sky.live();
        at = f;
      }
    }
    return at;
  }();
  return peak;
}

void BM_FinalePeak(benchmark::State& state) {
  const double empty = emptyFrameNanos();
  const int peak = finalePeakFrame();
  constexpr int window = 10;  // frames timed on each side of the busiest one
  double updateNs = 0, renderNs = 0, cpuNs = 0, frames = 0, liveSum = 0;
  std::unique_ptr<Sky> last;
  for (auto _ : state) {
    state.PauseTiming();
    last.reset();
    last = std::make_unique<Sky>(30);
    Fireworks show(*last->cam);
    show.Start(nullptr);
    for (int f = 1; f < peak - window; ++f) {
      rt::clock::advance(25);
      last->loop.runFrame();
    }
    last->updateNs = last->renderNs = last->cpuNs = 0;
    state.ResumeTiming();
    for (int f = 0; f < 2 * window + 1; ++f) {
      last->step();
      liveSum += double(last->live());
      ++frames;
    }
    updateNs += last->updateNs;
    renderNs += last->renderNs;
    cpuNs += last->cpuNs;
  }
  last->updateNs = updateNs;
  last->renderNs = renderNs;
  last->cpuNs = cpuNs;
  report(state, *last, frames, liveSum, empty);
  state.counters["peak_frame"] = peak;
}

}  // namespace

BENCHMARK(BM_BusySky)
    ->ArgsProduct({{200, 500, 1000, 2000}, {0}})
    ->Args({200, 1})
    ->Args({2000, 1})
    ->ArgNames({"live", "threads"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EveryBurst)->ArgsProduct({{200, 2000}, {0}})->ArgNames({"live", "threads"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FinalePeak)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
