// What the bot costs a frame: level 30 played by the bot, headless, each frame's update timed on
// the wall clock, the bot's own share (its look at the level and its planning) apart. The
// baseline is the plain frame of the same run, the median update; the budget is the 25 ms frame.
//
//   autoplayframes-bench [SECONDS]     level 30 from its start, SECONDS of game time (60)
//
// Prints the frames run, the median, p99 and worst update and bot share in ms, the frames
// over 50 ms, and the worst frame as a ratio to the plain frame and to the budget.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchGame.hpp"
#include "Game/Bot/AutoPlay.hpp"
#include "Runtime/App/InputPlayer.hpp"

namespace {

constexpr double kFrameMs = 25;
constexpr double kLongFrameMs = 50;

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  if (argc > 2 || seconds <= 0) {
    std::fprintf(stderr, "usage: autoplayframes-bench [SECONDS]\n");
    return 2;
  }
  rt::Options options;
  options.startLevel = 30;
  options.unlockAll = true;
  options.autoplay = true;
  BenchGame game("autoplayframes", 1, options);
  AutoPlay bot(*game.app);

  std::vector<double> updateMs, botMs;
  std::vector<rt::InputEvent> played;
  const double endMs = seconds * 1000;
  while (rt::clock::now() < endMs && !game.app->quitRequested()) {
    rt::clock::advance(kFrameMs);
    const auto start = std::chrono::steady_clock::now();
    // As the session does before each frame: the bot looks and plays, its input goes in.
    played.clear();
    game.app->autoPlayer(rt::clock::now(), played);
    for (const rt::InputEvent& e : played) rt::InputPlayer::deliver(game.app->stage(), e);
    botMs.push_back(msSince(start));
    game.app->loop().runFrame();
    updateMs.push_back(msSince(start));
  }

  const double plain = quantile(updateMs, 0.5);
  const double worst = quantile(updateMs, 1);
  const auto over = std::count_if(updateMs.begin(), updateMs.end(), [](double ms) { return ms > kLongFrameMs; });
  std::printf("frames %zu (%.1f s of game time), bot throws %d\n", updateMs.size(), rt::clock::now() / 1000,
              bot.Throws());
  std::printf("update ms: median %.3f  p99 %.3f  worst %.3f   frames over %.0f ms: %td\n", plain,
              quantile(updateMs, 0.99), worst, kLongFrameMs, over);
  std::printf("bot ms:    median %.3f  p99 %.3f  worst %.3f\n", quantile(botMs, 0.5), quantile(botMs, 0.99),
              quantile(botMs, 1));
  std::printf("worst frame: %.1fx the plain frame, %.2fx the %.0f ms budget\n", worst / plain, worst / kFrameMs,
              kFrameMs);
  return 0;
}
