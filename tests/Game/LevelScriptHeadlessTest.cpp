// Level 1 played by the program itself from a committed input script, the way a player's run
// is replayed: the throws gather flowers, score them and, with the last one home, finish the
// level and save it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// The state dump of level 1 played from the committed script until `untilMs`.
json playLevel1(const fs::path& dir, int untilMs) {
  const fs::path script = testsupport::sourceDir() / "tests" / "Game" / "scripts" / "level1-throws.txt";
  fs::remove(dir / "out.json");
  const auto r =
      testsupport::runProgram(testsupport::gameProgram(),
                              {"--headless", "--seed", "3", "--start-level", "1", "--script", script.string(),
                               "--until", std::to_string(untilMs), "--dump-state", "out.json", "--data-dir", "data"},
                              dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  std::ifstream in(dir / "out.json");
  return json::parse(in);
}

}  // namespace

TEST(LevelScriptHeadlessTest, TheScriptedThrowsGatherTheFlowersScoreThemAndFinishTheLevel) {
  const auto dir = testsupport::freshDir("level1-script");

  // After the first throw is home: flowers gathered and scored, play goes on.
  json s = playLevel1(dir, 29000);
  EXPECT_EQ(s["screen"], "Level");
  EXPECT_EQ(s["level"], 1);
  EXPECT_EQ(s["gameState"], 0) << "playing";
  EXPECT_LT(s["flowersLeft"].get<int>(), 4);
  EXPECT_GT(s["score"].get<double>(), 0);
  EXPECT_TRUE(s["ladybug"].is_null()) << "home in the basket";
  const auto& won = s["achievements"];
  EXPECT_NE(std::find(won.begin(), won.end(), "AC_FirstBug"), won.end());
  EXPECT_NE(std::find(won.begin(), won.end(), "AC_Overboard"), won.end());

  // The whole script: every flower gathered, the results reached, the level completed.
  s = playLevel1(dir, 70000);
  EXPECT_EQ(s["flowersLeft"], 0);
  EXPECT_EQ(s["gameState"], 2) << "results";
  EXPECT_EQ(s["progress"], json::array({0, 1}));
  ASSERT_TRUE(s["maxScores"].is_array());
  EXPECT_GT(s["maxScores"][0].get<double>(), 0);
  EXPECT_EQ(s["maxScores"][0], s["score"]);
}
