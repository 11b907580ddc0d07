// The saved progress through the real program and a real data directory: an empty first run,
// a run that wins an achievement, the next run reading it back, and a damaged save set aside.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

/// Runs the game headless with the data directory `data` for `untilMs`, and returns its state dump.
json runGame(const fs::path& dir, int untilMs, std::string* output = nullptr) {
  fs::remove(dir / "s.json");
  const auto r = runProgram(
      gameProgram(),
      {"--headless", "--seed", "5", "--data-dir", "data", "--until", std::to_string(untilMs), "--dump-state", "s.json"},
      dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  if (output) *output = r.output;
  return readJson(dir / "s.json");
}

void expectFirstRunValues(const json& s) {
  EXPECT_EQ(s["gameState"], 6);
  EXPECT_EQ(s["score"], 0);
  EXPECT_EQ(s["multiplier"], 1);
  EXPECT_EQ(s["finalScore"], 0);
  EXPECT_EQ(s["progress"], json::array({0}));
  EXPECT_TRUE(s["maxScores"].is_null());
  EXPECT_EQ(s["muted"], false);
}

}  // namespace

TEST(MainHeadlessTest, AFirstRunSavesWhatItWinsAndTheNextRunReadsItBack) {
  const auto dir = testsupport::freshDir("main-runs");
  const fs::path store = dir / "data" / "quinterra2_custom_editon.json";

  // Before the menu has welcomed the player nothing is won and nothing saved.
  json s = runGame(dir, 1000);
  expectFirstRunValues(s);
  EXPECT_EQ(s["achievements"], json::array());
  EXPECT_FALSE(fs::exists(store));

  // "Started the Game" is won 2 s after the menu shows, and saved at once.
  s = runGame(dir, 3000);
  expectFirstRunValues(s);
  EXPECT_EQ(s["achievements"], json::array({"AC_Welcome"}));
  ASSERT_TRUE(fs::exists(store));
  const json saved = readJson(store);
  EXPECT_EQ(saved["achievements"], json::parse(R"([{"id":"AC_Welcome","available":0,"text":"Started the Game"}])"));
  EXPECT_FALSE(saved.contains("progress"));
  EXPECT_EQ(saved["JumpingPower"], 10);

  // The next run has it from the start, and does not win it twice.
  s = runGame(dir, 500);
  EXPECT_EQ(s["achievements"], json::array({"AC_Welcome"}));
  s = runGame(dir, 3000);
  EXPECT_EQ(s["achievements"], json::array({"AC_Welcome"}));
}

TEST(MainHeadlessTest, ADamagedSaveIsSetAsideAndTheGameStarts) {
  const auto dir = testsupport::freshDir("main-damaged");
  fs::create_directories(dir / "data");
  const fs::path store = dir / "data" / "quinterra2_custom_editon.json";
  std::ofstream(store) << R"({"progress": [0, 1, 2], "finalScore": 8)";  // cut short

  std::string output;
  const json s = runGame(dir, 3000, &output);
  expectFirstRunValues(s);
  bool setAside = false;
  for (const auto& entry : fs::directory_iterator(dir / "data"))
    if (entry.path().filename().string().rfind("quinterra2_custom_editon.json.corrupt-", 0) == 0) {
      setAside = true;
      std::ifstream in(entry.path());
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), R"({"progress": [0, 1, 2], "finalScore": 8)");
    }
  EXPECT_TRUE(setAside) << output;
  EXPECT_NE(output.find("quinterra2_custom_editon"), std::string::npos) << "the log names the save";
  // The run went on to save what it won over a clean record.
  EXPECT_EQ(readJson(store)["achievements"].size(), 1u);
}

TEST(MainHeadlessTest, AShortStoredRecordLoadsTheKeysThatAreGood) {
  const auto dir = testsupport::freshDir("main-partial");
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "quinterra2_custom_editon.json")
      << R"({"progress": [0, 1, 2], "maxScores": [1, 2, 3], "finalScore": 870, "JumpingPower": 2})";
  std::string output;
  const json s = runGame(dir, 500, &output);
  EXPECT_EQ(s["progress"], json::array({0, 1, 2}));
  // A list of 3 best scores keeps its 3, the other levels count 0 until played.
  json scores = json::array({1, 2, 3});
  for (int i = 3; i < 30; ++i) scores.push_back(0);
  EXPECT_EQ(s["maxScores"], scores);
  EXPECT_EQ(s["finalScore"], 870);
  EXPECT_NE(output.find("maxScores"), std::string::npos) << output;
}

TEST(MainHeadlessTest, TheDumpNamesTheScreenThePlayerSees) {
  struct Case {
    std::vector<std::string> args;
    int untilMs;
    const char* screen;
  };
  const Case cases[] = {
      {{}, 500, "MainMenu"},
      {{}, 3000, "MainMenu"},  // the welcome notice above the menu is no screen
      {{"--logo"}, 1000, "LogoScreen"},
      {{"--logo"}, 7000, "MainMenu"},
      {{"--start-level", "1"}, 1000, "Level"},
  };
  const auto dir = testsupport::freshDir("main-screens");
  for (const Case& c : cases) {
    std::vector<std::string> args = {
        "--headless",   "--seed", "5", "--data-dir", "data", "--until", std::to_string(c.untilMs),
        "--dump-state", "s.json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    fs::remove(dir / "s.json");
    const auto r = runProgram(gameProgram(), args, dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readJson(dir / "s.json")["screen"], c.screen) << (c.args.empty() ? "" : c.args[0]) << " at " << c.untilMs;
  }
}
