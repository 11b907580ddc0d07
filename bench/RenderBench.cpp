// The cost of a busy 800 x 600 frame: 300 vector symbols (sprites of a few bezier shapes with
// gradients and outlines, moving, some turning, mixed alpha) and 20 text fields, drawn with the
// raster cache and without it, on one core (arg: quality 0 = Low, 2 = High), and cached with
// its blits drawn in 4 bands at once. Reported as a ratio to a plain copy of the frame's pixels
// measured in the same run ("x_copy"); aims: cached within 10x, uncached within 100x.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Support/BenchClocks.hpp"
#include "Support/BenchDrawing.hpp"

namespace {

using benchsupport::drawing;
using benchsupport::threadCpuNanos;
using benchsupport::wallNanos;

rt::Paint radial(double r, rt::Rgb inner, rt::Rgb outer) {
  rt::Paint p;
  p.kind = rt::Paint::Kind::Radial;
  p.r1 = r;
  p.fx = -r / 3;
  p.fy = -r / 3;
  p.stops = {{0, inner}, {1, outer}};
  return p;
}

/// A flower-like symbol: petals of cubic curves with a gradient, an outlined heart, a leaf.
void drawSymbol(rt::Graphics& g, int variant) {
  const rt::Rgb petals[] = {0xF5B7B1, 0xD2B4DE, 0xAED6F1, 0xF9E79F};
  g.lineStyle(2, 0x4A2C2A);
  g.beginPaintFill(radial(22, 0xFFFFFF, petals[variant % 4]));
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * 3.14159265 / 5, b = a + 0.6;
    g.moveTo(0, 0);
    g.cubicCurveTo(24 * std::cos(a), 24 * std::sin(a), 24 * std::cos(b), 24 * std::sin(b), 0, 0);
  }
  g.endFill();
  g.beginPaintFill(radial(7, 0xFDEBD0, 0xE67E22));
  g.drawCircle(0, 0, 7);
  g.endFill();
  g.noLine();
  g.beginFill(0x58D68D, 0.8);
  g.moveTo(0, 8);
  g.curveTo(14, 18, 4, 30);
  g.curveTo(-6, 18, 0, 8);
  g.endFill();
}

struct BusyFrame {
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
  std::vector<std::shared_ptr<rt::Sprite>> symbols;
  rt::BitmapData frame{800, 600};
  int tick = 0;

  BusyFrame() {
    auto back = std::make_shared<rt::Shape>();
    rt::Paint sky;
    sky.kind = rt::Paint::Kind::Linear;
    sky.y1 = 600;
    sky.stops = {{0, 0x85C1E9}, {1, 0xE8F8F5}};
    back->graphics().beginPaintFill(sky);
    back->graphics().drawRect(0, 0, 800, 600);
    stage->addChild(back);
    for (int i = 0; i < 300; ++i) {
      auto s = std::make_shared<rt::Sprite>();
      drawSymbol(s->graphics(), i);
      auto leaf = std::make_shared<rt::Shape>();
      leaf->graphics().beginFill(0x1E8449);
      leaf->graphics().drawEllipse(-4, 20, 8, 16);
      s->addChild(leaf);
      s->setPosition(20 + (i * 53) % 760, 20 + (i * 97) % 560);
      if (i % 3 == 0) s->alpha(0.6);
      if (i % 7 == 0) s->scaleX(1.3), s->scaleY(1.3);
      stage->addChild(s);
      symbols.push_back(s);
    }
    for (int i = 0; i < 20; ++i) {
      auto t = std::make_shared<rt::TextField>();
      t->autoSize(true);
      t->format({"Comic Neue", 14.0 + i % 3 * 4, 0x1B2631, i % 2 == 0, rt::TextAlign::Left});
      t->text("Score " + std::to_string(1000 * i + 250));
      t->setPosition(30 + (i % 4) * 190, 40 + (i / 4) * 110);
      if (i % 4 == 1) t->alpha(0.7);
      stage->addChild(t);
    }
  }
  /// One frame of play: everything drifts; every fourth symbol turns.
  void step() {
    ++tick;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      auto& s = *symbols[i];
      s.x(s.x() + ((i % 5) - 2) * 0.7);
      s.y(s.y() + ((i % 3) - 1) * 0.5);
      if (i % 4 == 0) s.rotation(s.rotation() + 3);
    }
  }
};

/// Frames of the busy scene by a renderer drawing its blits in `threads` bands: one band is
/// timed in CPU time (one core), several on the wall clock.
void runFrames(benchmark::State& state, bool cached, rt::Quality quality, int threads) {
  BusyFrame scene;
  scene.stage->quality(quality);
  rt::Renderer r(drawing().canvases(), threads);
  r.cacheEnabled(cached);
  r.renderStage(*scene.stage, scene.frame, {});  // warm: rasters made, fonts loaded
  auto now = threads == 1 ? threadCpuNanos : wallNanos;
  double total = 0;
  for (auto _ : state) {
    scene.step();
    const double t0 = now();
    r.renderStage(*scene.stage, scene.frame, {});
    total += now() - t0;
  }
  const double perFrame = total / double(state.iterations());
  state.counters["x_copy"] = perFrame / benchsupport::frameCopyNanos(threadCpuNanos);
  state.counters["ms_per_frame"] = perFrame / 1e6;
}

void BM_CopyFrame(benchmark::State& state) {
  std::vector<std::uint32_t> a(800 * 600, 0xFF336699), b(800 * 600);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.counters["x_copy"] = 1;
}

void BM_BusyFrameCached(benchmark::State& state) { runFrames(state, true, rt::Quality(state.range(0)), 1); }
void BM_BusyFrameUncached(benchmark::State& state) { runFrames(state, false, rt::Quality(state.range(0)), 1); }
void BM_BusyFrameCachedBands(benchmark::State& state) { runFrames(state, true, rt::Quality(state.range(0)), 4); }

}  // namespace

BENCHMARK(BM_CopyFrame);
BENCHMARK(BM_BusyFrameCached)->Arg(int(rt::Quality::Low))->Arg(int(rt::Quality::High))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameUncached)->Arg(int(rt::Quality::Low))->Arg(int(rt::Quality::High))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameCachedBands)->Arg(int(rt::Quality::High))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
