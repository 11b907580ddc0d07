#include "Runtime/App/FrameCosts.hpp"

#include <algorithm>
#include <chrono>

#include "Runtime/App/App.hpp"

namespace rt {
namespace {

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double rank(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const auto at = std::size_t(fraction * double(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
  return values[at];
}

}  // namespace

double FrameCosts::median(std::vector<double> values) { return rank(std::move(values), 0.5); }
double FrameCosts::p95(std::vector<double> values) { return rank(std::move(values), 0.95); }

FrameCosts measureFrames(App& app, BitmapData& target, int frames, const std::function<void()>& tick) {
  FrameCosts costs;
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
