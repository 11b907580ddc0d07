// The bot completes every level of the game, each in a run of its own headless, within a throw
// budget that grows with the level's flowers. The table of throws and game time is printed.
// Then it plays the whole game in one run from the main menu of a fresh profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Game/GameConst.hpp"
#include "Support/ReadJson.hpp"
#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

using testsupport::readJson;

namespace {

/// The flowers of a level's layout: its children whose symbol is one of the flowers.
int layoutFlowers(int level) {
  const std::string name = "Level" + std::to_string(level + 1);
  const json layout = readJson(fs::path(LB_SOURCE_DIR) / "assets" / "levels" / (name + ".json"));
  int flowers = 0;
  for (const json& child : layout["symbols"][name]["children"])
    if (child["symbol"].get<std::string>().ends_with("Flower")) ++flowers;
  return flowers;
}

bool hasLayout(int level) {
  return fs::exists(fs::path(LB_SOURCE_DIR) / "assets" / "levels" / ("Level" + std::to_string(level + 1) + ".json"));
}

/// A throw gathers a few flowers on average; the budget leaves room for spoilt throws.
int throwBudget(int flowers) { return 3 + (flowers + 3) / 4; }

}  // namespace

TEST(AutoPlaySlowTest, TheBotCompletesEveryLevelWithinItsThrowBudget) {
  const auto dir = testsupport::freshDir("autoplay-all");
  std::printf("level flowers budget throws play(s) wall(s)\n");
  int totalThrows = 0;
  for (int level = 1; level <= GameConst::NUMBER_OF_LEVELS; ++level) {
    if (!hasLayout(level)) continue;
    const int flowers = layoutFlowers(level);
    const int budget = throwBudget(flowers);
    const std::string data = "data" + std::to_string(level);
    const auto start = std::chrono::steady_clock::now();
    const auto r = testsupport::runProgram(
        testsupport::gameProgram(),
        {"--headless", "--autoplay", "--unlock-all", "--seed", std::to_string(level), "--start-level",
         std::to_string(level), "--data-dir", data, "--dump-state", data + ".json"},
        dir.string());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(r.status, 0) << "level " << level << "\n" << r.output;
    const json s = readJson(dir / (data + ".json"));
    const json& played = s["autoplay"]["levels"];
    ASSERT_EQ(played.size(), 1u) << "level " << level;
    const int throws = played[0]["throws"];
    totalThrows += throws;
    std::printf("%5d %7d %6d %6d %7.1f %7.2f\n", level, flowers, budget, throws,
                played[0]["play_ms"].get<double>() / 1000, wall);
    EXPECT_EQ(played[0]["completed"], true) << "level " << level;
    EXPECT_EQ(s["flowersLeft"], 0) << "level " << level;
    EXPECT_LE(throws, budget) << "level " << level;
    // The completion saved the level.
    const json saved = readJson(dir / data / "quinterra2_custom_editon.json");
    EXPECT_GT(saved["maxScores"][level - 1], 0) << "level " << level;
  }
  std::printf("throws in all: %d\n", totalThrows);
}

TEST(AutoPlaySlowTest, FromTheMenuTheBotPlaysTheWholeGameOnAFreshProfile) {
  const auto dir = testsupport::freshDir("autoplay-game");
  const auto start = std::chrono::steady_clock::now();
  const auto r = testsupport::runProgram(
      testsupport::gameProgram(),
      {"--headless", "--autoplay", "--verbose", "--seed", "1", "--data-dir", "data", "--dump-state", "s.json"},
      dir.string());
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.status, 0) << r.output;
  const json s = readJson(dir / "s.json");
  const json& played = s["autoplay"]["levels"];
  std::printf("the whole game from the menu: %zu levels, %d throws, %.0f s of game time, %.1f s wall\n", played.size(),
              s["autoplay"]["throws"].get<int>(), s["time_ms"].get<double>() / 1000, wall);

  // Every level, once, in order, each within its budget; then the level selection, all done.
  ASSERT_EQ(played.size(), std::size_t(GameConst::NUMBER_OF_LEVELS));
  json progress = json::array({0});
  for (int level = 1; level <= GameConst::NUMBER_OF_LEVELS; ++level) {
    const json& p = played[std::size_t(level - 1)];
    EXPECT_EQ(p["level"], level);
    EXPECT_EQ(p["completed"], true) << "level " << level;
    if (hasLayout(level)) {
      EXPECT_LE(p["throws"], throwBudget(layoutFlowers(level))) << "level " << level;
    }
    EXPECT_GT(s["maxScores"][std::size_t(level - 1)], 0) << "level " << level;
    progress.push_back(level);
  }
  EXPECT_EQ(s["progress"], progress);
  EXPECT_EQ(s["screen"], "LevelsScreen");
  EXPECT_NE(r.output.find("every open level is complete"), std::string::npos) << r.output;
  const json& ids = s["achievements"];
  EXPECT_NE(std::find(ids.begin(), ids.end(), "AC_Completed"), ids.end()) << ids;

  // The save holds the whole game and its total.
  const json saved = readJson(dir / "data" / "quinterra2_custom_editon.json");
  EXPECT_EQ(saved["progress"], progress);
  EXPECT_EQ(saved["maxScores"], s["maxScores"]);
  EXPECT_EQ(saved["finalScore"], std::int64_t(s["finalScore"].get<double>()));
}
