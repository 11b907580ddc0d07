/*
 * Times a given number of frames in two parts, first the tick callback and then the painting into
 * the target, and returns a figure in milliseconds for each part of each frame.
 */
#include "Runtime/App/FrameCosts.hpp"

#include <algorithm>
#include <chrono>

#include "Runtime/App/App.hpp"

namespace rt {
namespace {

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FrameCosts measureFrames(App& app, BitmapData& target, int frames, const std::function<void()>& tick) {
  FrameCosts costs;
  // A negative count would turn into a huge size_t, so it is raised to 0; the loop then runs no
  // frames.
  costs.updateMs.reserve(std::size_t(std::max(frames, 0)));
  costs.drawMs.reserve(std::size_t(std::max(frames, 0)));
  for (int i = 0; i < frames; ++i) {
    const double begin = nowMs();
    tick();
    const double updated = nowMs();
    app.paint(target);
    const double drawn = nowMs();
    costs.updateMs.push_back(updated - begin);
    costs.drawMs.push_back(drawn - updated);
  }
  return costs;
}

}  // namespace rt
