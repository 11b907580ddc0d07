// Level 30's frames, update and drawing timed apart, in the native program: the baseline that
// bench/web_frames_bench.mjs measures the web page against in the same run (it runs this with
// LB_RENDER_THREADS=1, the one core the page has).
//
//   levelframes-bench WIDTHxHEIGHT FRAMES      prints {"updateMs": [...], "drawMs": [...]}
//
// The frames are those the page times: seed 1, level 30 started with every level open, from
// game time 8000 ms (the opening pan is over) on, drawn at WIDTH x HEIGHT; the first 200 are
// drawn untimed, so that both sides measure with their art already rasterised.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchGame.hpp"
#include "Runtime/App/FrameCosts.hpp"
#include "Runtime/Time/Clock.hpp"

namespace {

constexpr double kStartMs = 8000;
constexpr int kWarmUpFrames = 200;

std::string list(const std::vector<double>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0, frames = 0;
  if (argc != 3 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 ||
      (frames = std::atoi(argv[2])) < 1) {
    std::fprintf(stderr, "usage: levelframes-bench WIDTHxHEIGHT FRAMES\n");
    return 2;
  }
  rt::Options options;
  options.startLevel = 30;
  options.unlockAll = true;
  BenchGame game("levelframes", 1, options);
  while (rt::clock::now() + 25 <= kStartMs) game.frame(false);
  if (!GameSession::currentLevel) {
    std::fprintf(stderr, "levelframes-bench: level 30 did not start\n");
    return 1;
  }
  game.app->setPixelSize(width, height);
  const auto tick = [&game] { game.frame(false); };
  rt::measureFrames(*game.app, game.picture, kWarmUpFrames, tick);
  const rt::FrameCosts costs = rt::measureFrames(*game.app, game.picture, frames, tick);
  std::printf("{\"updateMs\": %s, \"drawMs\": %s}\n", list(costs.updateMs).c_str(), list(costs.drawMs).c_str());
  return 0;
}
