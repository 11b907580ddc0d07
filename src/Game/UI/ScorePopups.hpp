#pragma once
// The points of the level's hits, floating up where they were scored: a fixed pool of
// ScorePopup made when the level is built, on top of the layout in one of the camera's layers.
// A new hit takes a resting popup, or the oldest rising one when all are busy, so a flurry of
// hits shows the latest and play never makes a new one.
//
//   popups.ShowPoints(flower.Pos, 25, 0x7DB4FF);   // "+25" in the flower's colour
//   popups.ShowMultiplier(bird.Pos, 1.4);          // "× 1.4"

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "Game/UI/ScorePopup.hpp"

class Camera2D;

class ScorePopups {
 public:
  static constexpr std::size_t PoolSize = 12;
  /// The fill of points that are no flower's (presents, nets, the coin, head hits).
  static constexpr rt::Rgb GoldColour = 0xFFD23F;
  /// The fill of a raised multiplier.
  static constexpr rt::Rgb MultiplierColour = 0xA8E07A;

  /// Makes the pool and adds it to `cam`'s `layer`, every popup resting.
  ScorePopups(Camera2D& cam, std::string_view layer);

  /// "+N" at `at`: the points rounded to a whole number, as the score shows them.
  void ShowPoints(const rt::Point& at, double points, rt::Rgb colour = GoldColour);
  /// "× 1.4" at `at`: the multiplier with one decimal, the way the game writes it.
  void ShowMultiplier(const rt::Point& at, double multiplier);

  /// The multiplier as the game writes it, "× 1.4", into `out` (at least 16 bytes); its length.
  static std::size_t FormatMultiplier(double multiplier, char* out, std::size_t size);

  [[nodiscard]] const std::array<std::shared_ptr<ScorePopup>, PoolSize>& Popups() const { return pool_; }

 private:
  ScorePopup& take();

  std::array<std::shared_ptr<ScorePopup>, PoolSize> pool_;
};
