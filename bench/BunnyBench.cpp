// Bunnymark: N moving 32 x 32 ladybugs with soft alpha edges drawn into an 800 x 600 frame,
// upright (mode 0), turning with nearest sampling (1, quality Low) and turning bilinear (2,
// quality Best): by our blitter directly (with the sprite's measured rows, as the renderer
// blits its cached rasters) and through the renderer (a stage of N Bitmap objects,
// tree walk included) on one core, and through the renderer drawing in 4 bands at once.
// Reports sprite-frames per second, the largest N that keeps a 25 ms frame ("max_n_25ms"), and
// the cost against upright sprites drawn the same way in the same run ("x_upright"; aim:
// turning within 4x).

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/Bitmap.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Render/Blitter.hpp"
#include "Support/BenchClocks.hpp"
#include "Support/BenchDrawing.hpp"

namespace {

using benchsupport::drawing;
using benchsupport::threadCpuNanos;
using benchsupport::wallNanos;

/// The sprite: a ladybug disc with a gradient, an outline and spots, antialiased into alpha.
std::shared_ptr<rt::BitmapData> ladybug() {
  static const auto bmp = [] {
    rt::Shape s;
    rt::Paint body;
    body.kind = rt::Paint::Kind::Radial;
    body.x0 = body.y0 = 0;
    body.r1 = 14;
    body.fx = body.fy = -5;
    body.stops = {{0, 0xFF8A70}, {1, 0xC0392B}};
    rt::Graphics& g = s.graphics();
    g.lineStyle(2, 0x2A1A12);
    g.beginPaintFill(body);
    g.drawCircle(0, 0, 14);
    g.endFill();
    g.noLine();
    g.beginFill(0x2A1A12);
    g.drawCircle(-5, -3, 3);
    g.drawCircle(5, -2, 2.5);
    g.drawCircle(0, 6, 3);
    g.endFill();
    auto b = std::make_shared<rt::BitmapData>(32, 32);
    drawing().renderer().renderObject(s, *b, rt::Matrix::translation(16, 16));
    return b;
  }();
  return bmp;
}

struct Bug {
  double x, y, vx, vy, angle, spin;
};

std::vector<Bug> swarm(int n) {
  rt::random::seed(7);
  auto r = [] { return rt::random::next(); };
  std::vector<Bug> bugs(static_cast<std::size_t>(n));
  for (Bug& b : bugs) b = {r() * 768, r() * 568, r() * 6 - 3, r() * 6 - 3, r() * 360, r() * 8 - 4};
  return bugs;
}

void move(Bug& b) {
  b.x += b.vx;
  b.y += b.vy;
  if (b.x < 0 || b.x > 768) b.vx = -b.vx;
  if (b.y < 0 || b.y > 568) b.vy = -b.vy;
  b.angle += b.spin;
}

enum class Mode { Upright, Turning, TurningSmooth };

/// The sprite's rows, measured once as the renderer measures its cached rasters.
const rt::RowSpans& ladybugRows() {
  static const rt::RowSpans rows = [] {
    rt::RowSpans r;
    r.measure(*ladybug());
    return r;
  }();
  return rows;
}

/// Milliseconds of one blitter frame of n bugs (clear included), in thread CPU time.
double blitFrame(std::vector<Bug>& bugs, rt::BitmapData& frame, Mode mode) {
  const rt::BitmapData& bmp = *ladybug();
  const rt::RowSpans& rows = ladybugRows();
  rt::BlitStyle style;
  style.filter = mode == Mode::TurningSmooth ? rt::Filter::Bilinear : rt::Filter::Nearest;
  const double t0 = threadCpuNanos();
  rt::Blitter::fill(frame, rt::PixelRect::of(frame), 0xFF3C8DBC);
  for (Bug& b : bugs) {
    move(b);
    const rt::Matrix m = mode == Mode::Upright ? rt::Matrix::translation(std::round(b.x), std::round(b.y))
                                               : rt::Matrix::fromTransform(b.x + 16, b.y + 16, 1, 1, b.angle) *
                                                     rt::Matrix::translation(-16, -16);
    rt::Blitter::draw(frame, bmp, m, style, nullptr, &rows);
  }
  return (threadCpuNanos() - t0) / 1e6;
}

/// Milliseconds of a frame without sprites, measured once per run.
double clearMs() {
  static const double ms = [] {
    rt::BitmapData frame(800, 600);
    std::vector<Bug> none;
    double best = 1e30;
    for (int i = 0; i < 50; ++i) best = std::min(best, blitFrame(none, frame, Mode::Upright));
    return best;
  }();
  return ms;
}

/// Upright per-sprite cost of each benchmark family and N, kept by the upright run (registered
/// first) for the turning runs after it.
std::map<std::pair<std::string, int>, double>& uprightCost() {
  static std::map<std::pair<std::string, int>, double> costs;
  return costs;
}

void report(benchmark::State& state, const std::string& family, double totalMs) {
  const int n = int(state.range(0));
  const double frames = double(state.iterations());
  const double perFrame = totalMs / frames, perSprite = std::max(1e-9, (perFrame - clearMs()) / n);
  state.counters["ms_per_frame"] = perFrame;
  state.counters["sprite_frames_per_s"] = n * frames / (totalMs / 1000);
  state.counters["max_n_25ms"] = std::floor((25 - clearMs()) / perSprite);
  if (Mode(state.range(1)) == Mode::Upright) uprightCost()[{family, n}] = perSprite;
  if (const auto it = uprightCost().find({family, n}); it != uprightCost().end())
    state.counters["x_upright"] = perSprite / it->second;
}

/// Our blitter alone, one core.
void BM_Blitter(benchmark::State& state) {
  const Mode mode = Mode(state.range(1));
  std::vector<Bug> bugs = swarm(int(state.range(0)));
  rt::BitmapData frame(800, 600);
  double total = 0;
  for (auto _ : state) total += blitFrame(bugs, frame, mode);
  report(state, "blitter", total);
}

/// The same swarm as Bitmap objects on a stage, drawn by a renderer with `threads` bands
/// (which clears the frame itself). One band is timed in CPU time, several on the wall clock.
void rendererFrames(benchmark::State& state, int threads, const std::string& family) {
  const Mode mode = Mode(state.range(1));
  std::vector<Bug> bugs = swarm(int(state.range(0)));
  auto stage = std::make_shared<rt::Stage>();
  stage->quality(mode == Mode::TurningSmooth ? rt::Quality::Best : rt::Quality::Low);
  std::vector<std::shared_ptr<rt::Bitmap>> shown;
  for (std::size_t i = 0; i < bugs.size(); ++i) {
    auto b = std::make_shared<rt::Bitmap>(ladybug(), true);
    stage->addChild(b);
    shown.push_back(b);
  }
  rt::BitmapData frame(800, 600);
  rt::Renderer r(drawing().canvases(), threads);
  auto now = threads == 1 ? threadCpuNanos : wallNanos;
  double total = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < bugs.size(); ++i) {
      move(bugs[i]);
      rt::Bitmap& b = *shown[i];
      if (mode == Mode::Upright) {
        b.setPosition(bugs[i].x, bugs[i].y);
      } else {
        b.rotation(bugs[i].angle);
        const rt::Matrix m = rt::Matrix::fromTransform(bugs[i].x + 16, bugs[i].y + 16, 1, 1, bugs[i].angle) *
                             rt::Matrix::translation(-16, -16);
        b.setPosition(m.tx, m.ty);
      }
    }
    const double t0 = now();
    r.renderStage(*stage, frame, {});
    total += (now() - t0) / 1e6;
  }
  report(state, family, total);
}

void BM_Renderer(benchmark::State& state) { rendererFrames(state, 1, "renderer"); }
void BM_RendererBands(benchmark::State& state) { rendererFrames(state, 4, "bands"); }

void modes(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 10000})
    for (Mode m : {Mode::Upright, Mode::Turning, Mode::TurningSmooth}) b->Args({n, int(m)});
  b->ArgNames({"n", "mode"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Blitter)->Apply(modes);
BENCHMARK(BM_Renderer)->Apply(modes);
BENCHMARK(BM_RendererBands)->Apply(modes)->UseRealTime();
BENCHMARK_MAIN();
