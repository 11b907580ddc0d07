// The hour of a level, as the player sees it: each group of five levels lights its sky, shore
// and sea in its own way, from morning to a starry night. Read from the program's screenshots.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "Runtime/Backends/Cairo/Png.hpp"
#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace {

struct Rgb {
  int r, g, b;
  [[nodiscard]] double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
  bool operator==(const Rgb&) const = default;
};

Rgb at(const rt::BitmapData& png, int x, int y) {
  const std::uint32_t p = png.getPixel32(x, y);
  return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

struct Look {
  Rgb skyTop;  // the plain sky at the top edge, clear of the clouds and the layout
  Rgb sea;     // the front water strip, under the boat's reach
  int stars;   // pixels of bright specks in the sky's upper part
};

// Level `level` nine seconds in (the overview over, the boat at rest), seed 3.
Look lookOf(int level) {
  const auto dir = testsupport::freshDir("time-of-day-" + std::to_string(level));
  const auto r =
      testsupport::runProgram(testsupport::gameProgram(),
                              {"--headless", "--seed", "3", "--start-level", std::to_string(level), "--unlock-all",
                               "--until", "9100", "--screenshot", "9000:shot.png", "--data-dir", "d"},
                              dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  const auto png = rt::cairo::readPng((dir / "shot.png").string());
  if (!png) {
    ADD_FAILURE() << "no screenshot of level " << level;
    return {};
  }
  Look look{at(*png, 140, 2), at(*png, 60, 585), 0};
  // A star is a bright speck in a dark sky: dark a few pixels away on every side.
  const auto dark = [&](int x, int y) { return at(*png, x, y).luma() < 90; };
  for (int y = 8; y < 300; ++y)
    for (int x = 8; x < 600; ++x)
      if (at(*png, x, y).luma() > 150 && dark(x - 6, y) && dark(x + 6, y) && dark(x, y - 6) && dark(x, y + 6))
        ++look.stars;
  return look;
}

}  // namespace

TEST(TimeOfDayHeadlessTest, EachGroupOfLevelsHasItsOwnHourFromMorningToAStarryNight) {
  const Look morning = lookOf(3), noon = lookOf(13), sunset = lookOf(23), night = lookOf(28);
  const Look sameMorning = lookOf(5);
  EXPECT_EQ(sameMorning.skyTop, morning.skyTop) << "levels of one group share their hour";

  // Four different skies, in the order of the day.
  for (const Look* a : {&morning, &noon, &sunset, &night})
    for (const Look* b : {&morning, &noon, &sunset, &night})
      if (a != b) {
        EXPECT_FALSE(a->skyTop == b->skyTop);
      }
  EXPECT_GT(noon.skyTop.b - noon.skyTop.r, morning.skyTop.b - morning.skyTop.r) << "noon is the deepest blue";
  EXPECT_GT(sunset.skyTop.r, sunset.skyTop.b) << "the sunset sky is warm";
  EXPECT_GT(sunset.skyTop.r, morning.skyTop.r + 40);
  EXPECT_LT(night.skyTop.luma(), 70) << "the night is dark";
  EXPECT_GT(night.skyTop.b, night.skyTop.r + 40) << "and blue";
  EXPECT_LT(night.skyTop.luma(), sunset.skyTop.luma());

  // The sea follows the sky's light.
  EXPECT_LT(night.sea.luma(), morning.sea.luma() - 30);
  EXPECT_FALSE(sunset.sea == morning.sea);

  // Stars at night only: by day the only bright specks are the odd white petal in its outline.
  for (const Look* day : {&morning, &noon, &sunset})
    EXPECT_GT(night.stars, 5 * day->stars) << night.stars << " bright pixels at night, " << day->stars << " by day";
}
