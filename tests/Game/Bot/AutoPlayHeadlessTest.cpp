// The bot through the real program: it completes a level through the pointer alone (its
// recorded input, replayed without the bot, completes the level the same way), the completion
// saves the level, and a bot with no level to play ends the run instead of waiting for ever.
// From the main menu it passes through the screens level after level, goes on where the saved
// progress left off, and with every level done plays nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/ReadJson.hpp"
#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::gameProgram;
using testsupport::runProgram;

using testsupport::readJson;

namespace {

json run(const fs::path& dir, std::vector<std::string> args, std::string* output = nullptr) {
  fs::remove(dir / "s.json");
  args.insert(args.begin(), {"--headless", "--dump-state", "s.json"});
  const auto r = runProgram(gameProgram(), args, dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  if (output) *output = r.output;
  return readJson(dir / "s.json");
}

/// The screens the bot pressed a button on, in order, leaving out the cards it closed.
std::vector<std::string> screensPressed(const json& presses) {
  std::vector<std::string> out;
  for (const json& p : presses)
    if (p["screen"] != "CardDialog") out.push_back(p["screen"]);
  return out;
}

/// The level buttons the bot pressed on the level selection, in order.
std::vector<std::string> levelsPressed(const json& presses) {
  std::vector<std::string> out;
  for (const json& p : presses)
    if (p["screen"] == "LevelsScreen") out.push_back(p["button"]);
  return out;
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
  const json s =
      run(dir, {"--autoplay", "--verbose", "--seed", "3", "--start-level", "3", "--data-dir", "data"}, &output);
  EXPECT_NE(output.find("no level in play"), std::string::npos) << output;
  EXPECT_TRUE(s["level"].is_null());
  EXPECT_EQ(s["autoplay"]["throws"], 0);
  EXPECT_LT(s["time_ms"], 60000);
}

TEST(AutoPlayHeadlessTest, FromTheMenuItPlaysTheOpenLevelsInOrderAndTheNextRunGoesOnFromTheSave) {
  const auto dir = testsupport::freshDir("autoplay-menus");
  // 80 s of game time: the first levels and part of the next from a fresh profile.
  const json first =
      run(dir, {"--autoplay", "--seed", "1", "--data-dir", "data", "--until", "80000", "--record", "menus.txt"});
  const json& played = first["autoplay"]["levels"];
  ASSERT_GE(played.size(), 2u);
  int done = 0, throws = 0;
  for (std::size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i]["level"], int(i) + 1) << i;
    throws += played[i]["throws"].get<int>();
    if (played[i]["completed"] == true) {
      EXPECT_EQ(done, int(i)) << "a level left unfinished before level " << i + 1;
      ++done;
      EXPECT_GT(played[i]["play_ms"], 0) << i;
    }
  }
  ASSERT_GE(done, 2);
  EXPECT_EQ(first["autoplay"]["throws"], throws);
  if (played.back()["completed"] == false) {
    EXPECT_EQ(first["screen"], "Level");
  }

  // Progress and best scores hold exactly the completed levels, saved as they were completed.
  json progress = json::array({0});
  for (int n = 1; n <= done; ++n) progress.push_back(n);
  EXPECT_EQ(first["progress"], progress);
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(first["maxScores"][n - 1].get<double>() > 0, n <= done) << "level " << n;
  EXPECT_GT(first["finalScore"], 0);
  const json saved = readJson(dir / "data" / "quinterra2_custom_editon.json");
  EXPECT_EQ(saved["progress"], progress);
  EXPECT_EQ(saved["maxScores"], first["maxScores"]);

  // It went through the screens as a player does: Play on the menu, a level, Next, a level...
  const json& presses = first["autoplay"]["presses"];
  std::vector<std::string> screens = {"MainMenu", "LevelsScreen"}, levels = {"level 1"};
  for (int n = 1; n <= done; ++n) {
    screens.insert(screens.end(), {"ResultsScreen", "LevelsScreen"});
    levels.push_back("level " + std::to_string(n + 1));
  }
  EXPECT_EQ(screensPressed(presses), screens);
  EXPECT_EQ(levelsPressed(presses), levels);
  for (std::size_t i = 1; i < presses.size(); ++i) EXPECT_GT(presses[i]["ms"], presses[i - 1]["ms"]) << i;
  // Next waits for the title: its 13th letter lands 2.3 s after the results open.
  std::size_t level = 0;
  for (const json& p : presses) {
    if (p["screen"] != "ResultsScreen") continue;
    const double completion = played[level]["start_ms"].get<double>() + played[level]["play_ms"].get<double>();
    EXPECT_GE(p["ms"].get<double>() - completion, 2300) << "level " << level + 1;
    ++level;
  }
  // The rating question after the first level was closed with "Later", never "Rate".
  for (const json& p : presses)
    if (p["screen"] == "CardDialog") {
      EXPECT_NE(p["button"], "Rate");
    }

  // Its input alone, without the bot, plays the same game through the same screens.
  const json replay = run(dir, {"--replay", "menus.txt", "--data-dir", "replay", "--until", "80000"});
  for (const char* field : {"screen", "gameState", "level", "score", "progress", "maxScores", "achievements"})
    EXPECT_EQ(replay[field], first[field]) << field;

  // The next run skips what the save holds as completed and starts on the first level left.
  const json second = run(dir, {"--autoplay", "--seed", "2", "--data-dir", "data", "--until", "20000"});
  ASSERT_FALSE(second["autoplay"]["levels"].empty());
  EXPECT_EQ(second["autoplay"]["levels"][0]["level"], done + 1);
  EXPECT_EQ(levelsPressed(second["autoplay"]["presses"]),
            std::vector<std::string>{"level " + std::to_string(done + 1)});
}

TEST(AutoPlayHeadlessTest, WithEveryLevelCompletedItPlaysNothingAndEnds) {
  const auto dir = testsupport::freshDir("autoplay-all-done");
  fs::create_directories(dir / "data");
  std::vector<int> all(31);
  std::iota(all.begin(), all.end(), 0);
  const json save = {{"progress", all}, {"maxScores", std::vector<double>(30, 100)}, {"finalScore", 3000}};
  std::ofstream(dir / "data" / "quinterra2_custom_editon.json") << save.dump();

  std::string output;
  const json s = run(dir, {"--autoplay", "--verbose", "--seed", "1", "--data-dir", "data"}, &output);
  EXPECT_NE(output.find("every open level is complete"), std::string::npos) << output;
  EXPECT_EQ(s["screen"], "LevelsScreen");
  EXPECT_EQ(s["progress"], json(all));
  EXPECT_EQ(s["autoplay"]["throws"], 0);
  EXPECT_TRUE(s["autoplay"]["levels"].empty());
  EXPECT_EQ(screensPressed(s["autoplay"]["presses"]), std::vector<std::string>{"MainMenu"});
  EXPECT_LT(s["time_ms"], 5000);
}
