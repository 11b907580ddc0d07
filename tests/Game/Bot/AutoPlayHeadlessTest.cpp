// The bot through the real program: it completes a level through the pointer alone (its
// recorded input, replayed without the bot, completes the level the same way), the completion
// saves the level, and a bot with no level to play ends the run instead of waiting for ever.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::gameProgram;
using testsupport::runProgram;

namespace {

json readJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}

json run(const fs::path& dir, std::vector<std::string> args, std::string* output = nullptr) {
  fs::remove(dir / "s.json");
  args.insert(args.begin(), {"--headless", "--dump-state", "s.json"});
  const auto r = runProgram(gameProgram(), args, dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  if (output) *output = r.output;
  return readJson(dir / "s.json");
}

}  // namespace

TEST(AutoPlayHeadlessTest, CompletesALevelThroughThePointerAndItsRecordingReplaysTheSameGame) {
  const auto dir = testsupport::freshDir("autoplay-level");
  const json bot =
      run(dir, {"--autoplay", "--seed", "3", "--start-level", "1", "--data-dir", "bot", "--record", "bot.txt"});

  EXPECT_EQ(bot["gameState"], 2);  // the level's results
  EXPECT_EQ(bot["flowersLeft"], 0);
  EXPECT_EQ(bot["progress"], json::array({0, 1}));
  ASSERT_TRUE(bot["maxScores"].is_array());
  EXPECT_GT(bot["maxScores"][0], 0);
  const json& played = bot["autoplay"]["levels"];
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0]["level"], 1);
  EXPECT_EQ(played[0]["completed"], true);
  EXPECT_GE(played[0]["throws"], 1);
  EXPECT_EQ(bot["autoplay"]["throws"], played[0]["throws"]);
  // The completion saved the level and its score.
  const json saved = readJson(dir / "bot" / "quinterra2_custom_editon.json");
  EXPECT_EQ(saved["progress"], json::array({0, 1}));
  EXPECT_EQ(saved["maxScores"][0], bot["maxScores"][0]);

  // The bot's presses, moves and releases alone, without the bot, play the same game.
  const json replay = run(dir, {"--replay", "bot.txt", "--start-level", "1", "--data-dir", "replay", "--until",
                                std::to_string(bot["time_ms"].get<std::int64_t>())});
  for (const char* field : {"gameState", "score", "flowersLeft", "progress", "maxScores", "boat", "achievements"})
    EXPECT_EQ(replay[field], bot[field]) << field;
}

TEST(AutoPlayHeadlessTest, WithNoLevelInPlayTheRunEndsWithAMessage) {
  const auto dir = testsupport::freshDir("autoplay-idle");
  std::string output;
  // Level 3 is still locked on a first run: the menu shows, and no level starts.
  const json s = run(dir, {"--autoplay", "--seed", "3", "--start-level", "3", "--data-dir", "data"}, &output);
  EXPECT_NE(output.find("no level in play"), std::string::npos) << output;
  EXPECT_TRUE(s["level"].is_null());
  EXPECT_EQ(s["autoplay"]["throws"], 0);
  EXPECT_LT(s["time_ms"], 60000);
}
