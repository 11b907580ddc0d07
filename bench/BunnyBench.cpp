// Bunnymark: N moving 32 x 32 ladybugs with soft alpha edges drawn into an 800 x 600 frame on
// one core, upright and rotating, by our blitter directly and through the renderer (a stage of
// N Bitmap objects: tree walk included). Reports sprite-frames per second, the largest N that
// keeps a 25 ms frame ("max_n_25ms"), and the cost against upright sprites drawn the same way
// in the same run ("x_upright"; aim: rotated within 4x).

#include <benchmark/benchmark.h>

#include <ctime>
#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/Bitmap.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Render/Blitter.hpp"

namespace {

/// Thread CPU time in nanoseconds: what the drawing costs this core, whatever else runs on the machine.
double cpuNanos() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

rt::cairo::CairoRenderSystem& drawing() {
  static auto d = rt::cairo::install(std::filesystem::path(LB_BUILD_DIR) / "assets");
  return *d;
}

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

/// Milliseconds of one blitter frame of n bugs (clear included).
double blitFrame(std::vector<Bug>& bugs, rt::BitmapData& frame, Mode mode) {
  const rt::BitmapData& bmp = *ladybug();
  rt::BlitStyle style;
  style.filter = mode == Mode::TurningSmooth ? rt::Filter::Bilinear : rt::Filter::Nearest;
  const double t0 = cpuNanos();
  rt::Blitter::fill(frame, rt::PixelRect::of(frame), 0xFF3C8DBC);
  for (Bug& b : bugs) {
    move(b);
    const rt::Matrix m = mode == Mode::Upright
                             ? rt::Matrix::translation(std::round(b.x), std::round(b.y))
                             : rt::Matrix::fromTransform(b.x + 16, b.y + 16, 1, 1, b.angle) * rt::Matrix::translation(-16, -16);
    rt::Blitter::draw(frame, bmp, m, style);
  }
  return (cpuNanos() - t0) / 1e6;
}

/// Cost of one frame without sprites, and of one upright sprite, measured once per run.
struct Baseline {
  double clearMs, uprightMsPerSprite;
};
const Baseline& baseline() {
  static const Baseline b = [] {
    rt::BitmapData frame(800, 600);
    std::vector<Bug> none, many = swarm(4000);
    double clear = 1e30, full = 1e30;
    for (int i = 0; i < 30; ++i) {
      clear = std::min(clear, blitFrame(none, frame, Mode::Upright));
      full = std::min(full, blitFrame(many, frame, Mode::Upright));
    }
    return Baseline{clear, (full - clear) / 4000};
  }();
  return b;
}

void report(benchmark::State& state, double totalMs, double clearMs) {
  const double n = double(state.range(0)), frames = double(state.iterations());
  const double perFrame = totalMs / frames, perSprite = std::max(1e-9, (perFrame - clearMs) / n);
  state.counters["ms_per_frame"] = perFrame;
  state.counters["sprite_frames_per_s"] = n * frames / (totalMs / 1000);
  state.counters["max_n_25ms"] = std::floor((25 - clearMs) / perSprite);
  state.counters["x_upright"] = perSprite / baseline().uprightMsPerSprite;
}

void BM_Blitter(benchmark::State& state) {
  const Mode mode = Mode(state.range(1));
  std::vector<Bug> bugs = swarm(int(state.range(0)));
  rt::BitmapData frame(800, 600);
  double total = 0;
  for (auto _ : state) total += blitFrame(bugs, frame, mode);
  report(state, total, baseline().clearMs);
}

/// The same swarm as Bitmap objects on a stage, drawn by the renderer (which clears the frame).
void BM_Renderer(benchmark::State& state) {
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
  rt::Renderer& r = drawing().renderer();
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
    const double t0 = cpuNanos();
    r.renderStage(*stage, frame, {});
    total += (cpuNanos() - t0) / 1e6;
  }
  report(state, total, baseline().clearMs);
}

void modes(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 10000})
    for (Mode m : {Mode::Upright, Mode::Turning, Mode::TurningSmooth}) b->Args({n, int(m)});
  b->ArgNames({"n", "mode"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Blitter)->Apply(modes);
BENCHMARK(BM_Renderer)->Apply(modes);
BENCHMARK_MAIN();
