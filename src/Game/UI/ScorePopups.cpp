/*
 * Turns points and multipliers into short texts and launches them on a fixed set of popups shared
 * by both kinds. Formatting happens in stack buffers, and take picks the popup to use.
 */
#include "Game/UI/ScorePopups.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "Engine/Tools/Camera2D.hpp"

ScorePopups::ScorePopups(Camera2D& cam, std::string_view layer) {
  for (auto& p : pool_) {
    p = std::make_shared<ScorePopup>();
    cam.Add(p, layer);
  }
}

// Returns the first resting popup. With all of them rising it gives the one with the greatest age,
// whose Launch then restarts it from age 0.
ScorePopup& ScorePopups::take() {
  ScorePopup* oldest = pool_.front().get();
  for (const auto& p : pool_) {
    if (!p->Rising()) return *p;
    if (p->Age() > oldest->Age()) oldest = p.get();
  }
  return *oldest;
}

void ScorePopups::ShowPoints(const rt::Point& at, double points, rt::Rgb colour) {
  char text[24];
  const int n = std::snprintf(text, sizeof text, "+%lld", static_cast<long long>(std::llround(points)));
  take().Launch(at, std::string_view(text, static_cast<std::size_t>(n)), colour);
}

void ScorePopups::ShowMultiplier(const rt::Point& at, double multiplier) {
  char text[24];
  const std::size_t n = FormatMultiplier(multiplier, text, sizeof text);
  take().Launch(at, std::string_view(text, n), MultiplierColour);
}

std::size_t ScorePopups::FormatMultiplier(double multiplier, char* out, std::size_t size) {
  // Rounded to tenths first: 1 + 0.4 + 0.4 is 1.7999999999999998 and reads "× 1.8".
  const int n = std::snprintf(out, size, "\u00D7 %.1f", std::round(multiplier * 10) / 10);
  // snprintf reports the full length even when it had to cut, so the result is capped at what fits
  // before the terminator; size must be at least 1.
  return n < 0 ? 0 : std::min(static_cast<std::size_t>(n), size - 1);
}
