// Actors drawn from the shared frame cache against the same actors drawn from their vector
// timelines: 60 animated birds (every frame a different set of gradient petals with outlines)
// flapping on an 800 x 600 stage, one new frame per 25 ms game frame. The renderer's own raster
// cache is off in both runs, so that the only difference is where the actors' frames come from.
// Reported: the time of a frame (frame step and drawing), "x_faster", the vector frame's time
// over the cached one's, measured in the same run (aim: 10 or more), and "pixels_differing",
// the share of pixels where the two pictures differ visibly (expected: close to 0).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "Engine/Objects/Actor.hpp"
#include "Engine/Tools/AnimManager.hpp"
#include "Runtime/Backends/Cairo/CairoRenderSystem.hpp"
#include "Runtime/Display/Shape.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Display/Timeline.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Support/BenchDrawing.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Frames = 8;
constexpr int Birds = 60;
using benchsupport::drawing;

// One wing beat: frame f opens the petals a little further.
void drawWings(rt::Graphics& g, int f) {
  rt::Paint fill;
  fill.kind = rt::Paint::Kind::Radial;
  fill.r1 = 26;
  fill.fx = -6;
  fill.fy = -6;
  fill.stops = {{0, 0xFFFFFF}, {1, 0xE74C3C}};
  g.lineStyle(2, 0x4A2C2A);
  g.beginPaintFill(fill);
  const double open = 0.3 + 0.1 * f;
  for (int i = 0; i < 6; ++i) {
    const double a = i * std::numbers::pi / 3, b = a + open;
    g.moveTo(0, 0);
    g.cubicCurveTo(26 * std::cos(a), 26 * std::sin(a), 26 * std::cos(b), 26 * std::sin(b), 0, 0);
  }
  g.endFill();
  g.beginFill(0x2C3E50);
  g.drawCircle(0, 0, 6);
  g.endFill();
}

std::shared_ptr<const rt::Timeline> wingTimeline() {
  static const auto t = [] {
    auto tl = std::make_shared<rt::Timeline>();
    tl->name = "Flapper";
    for (int f = 1; f <= Frames; ++f) {
      rt::TimelineFrame frame;
      rt::TimelinePlacement p;
      p.key = 1;
      p.name = "NA_wings";
      // The wings are one nested clip that follows the bird's frame.
      p.create = [] {
        auto inner = std::make_shared<rt::Timeline>();
        for (int k = 1; k <= Frames; ++k) {
          rt::TimelineFrame wf;
          rt::TimelinePlacement wp;
          wp.key = k;
          wp.create = [k] {
            auto s = std::make_shared<rt::Shape>();
            drawWings(s->graphics(), k);
            return s;
          };
          wf.placements.push_back(std::move(wp));
          inner->frames.push_back(std::move(wf));
        }
        auto clip = std::make_shared<rt::MovieClip>();
        clip->setTimeline(inner);
        return clip;
      };
      frame.placements.push_back(std::move(p));
      tl->frames.push_back(std::move(frame));
    }
    tl->labels = {{"flap_Start", 1}, {"flap_End", Frames}};
    return tl;
  }();
  return t;
}

class Flapper : public Actor {
 public:
  Flapper() { setTimeline(wingTimeline()); }
  void InitAnimStates() override { AnimStates["flap"] = {.Speed = 25, .Loop = true}; }
};

struct Flock {
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
  std::vector<std::shared_ptr<Flapper>> birds;
  rt::BitmapData frame{800, 600};

  explicit Flock(bool cached) {
    rt::clock::useVirtual(0);
    AnimManager::resetInstance();
    for (int i = 0; i < Birds; ++i) {
      auto b = std::make_shared<Flapper>();
      b->setPosition(40 + (i * 67) % 720, 40 + (i * 41) % 520);
      if (cached) b->Rasterize(true);
      stage->addChild(b);
      b->SetAnimState("flap");
      birds.push_back(b);
    }
  }
  ~Flock() {
    for (auto& b : birds) b->Remove();
    AnimManager::resetInstance();
    rt::clock::useReal();
  }
  void step() {
    rt::clock::advance(25);
    rt::Timer::fireDue();
    stage->tick();
  }
};

// Nanoseconds of one frame of the flock, the best of `rounds` runs of `frames` frames.
double frameNanos(bool cached, int frames, int rounds) {
  Flock flock(cached);
  rt::Renderer& r = drawing().renderer();
  r.cacheEnabled(false);
  flock.step();
  r.renderStage(*flock.stage, flock.frame, {});
  double best = 1e30;
  for (int round = 0; round < rounds; ++round) {
    const auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
      flock.step();
      r.renderStage(*flock.stage, flock.frame, {});
    }
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / frames);
  }
  r.cacheEnabled(true);
  return best;
}

// The share of pixels that differ visibly (a channel by more than 24 of 255) between the
// flock drawn from vectors and from the cache, after the same frames: the cache must show the
// same picture.
double pictureDifference() {
  rt::Renderer& r = drawing().renderer();
  auto draw = [&](bool cached) {
    Flock flock(cached);
    for (int i = 0; i < 5; ++i) flock.step();
    r.renderStage(*flock.stage, flock.frame, {});
    return flock.frame;
  };
  const rt::BitmapData a = draw(false), b = draw(true);
  long differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const std::uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
      for (int shift = 0; shift < 32; shift += 8) {
        const int d = int((p >> shift) & 255) - int((q >> shift) & 255);
        if (d > 24 || d < -24) {
          ++differ;
          break;
        }
      }
    }
  return double(differ) / (a.width() * a.height());
}

void runFlock(benchmark::State& state, bool cached) {
  rt::Renderer& r = drawing().renderer();
  {
    Flock flock(cached);
    r.cacheEnabled(false);
    r.renderStage(*flock.stage, flock.frame, {});
    for (auto _ : state) {
      flock.step();
      r.renderStage(*flock.stage, flock.frame, {});
      benchmark::DoNotOptimize(flock.frame.pixels());
    }
    r.cacheEnabled(true);
    if (cached) state.counters["cached_frames"] = AnimManager::getInstance().CachedFrames();
  }
  if (cached) {
    // The vector baseline, measured in the same run with the same frames. One flock at a time:
    // every flock's steppers fire on the one clock.
    const double vectors = frameNanos(false, 20, 3);
    const double fromCache = frameNanos(true, 20, 3);
    state.counters["x_faster"] = vectors / fromCache;
    state.counters["pixels_differing"] = pictureDifference();
  }
}

void BM_ActorsFromVectors(benchmark::State& state) { runFlock(state, false); }
void BM_ActorsFromFrameCache(benchmark::State& state) { runFlock(state, true); }

}  // namespace

BENCHMARK(BM_ActorsFromVectors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActorsFromFrameCache)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
