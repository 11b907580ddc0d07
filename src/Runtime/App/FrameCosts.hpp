#pragma once
// What frames cost on this machine, update and drawing apart: the benchmarks of a level's
// frames run the same measurement in the native program and in the web page, so that their
// figures compare.
//
//   const rt::FrameCosts costs = rt::measureFrames(app, picture, 400, [&] { game.frame(false); });

#include <functional>
#include <vector>

namespace rt {

class App;
class BitmapData;

struct FrameCosts {
  std::vector<double> updateMs;  // the tick: timers, tweens, the stage and the game
  std::vector<double> drawMs;    // the frame drawn into pixels at the app's pixel size
};

/// Runs `tick` and then draws the frame into `target`, `frames` times, timing each on the
/// wall clock.
FrameCosts measureFrames(App& app, BitmapData& target, int frames, const std::function<void()>& tick);

}  // namespace rt
