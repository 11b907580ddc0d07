// The first minutes of play as the program runs them from input scripts: a tap skips the
// opening look around and throws nothing, Escape asks to quit and Escape again says no while
// Enter says yes, a key that closes the interstitial does only that, and the mute key is kept
// for the next start.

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

namespace {

/// Runs the program headless in `dir` (its saves in dir/data) with `script` and `args` until
/// `untilMs`, and returns its state dump.
json run(const fs::path& dir, const std::string& script, int untilMs, std::vector<std::string> args = {}) {
  std::ofstream(dir / "input.txt") << script;
  fs::remove(dir / "out.json");
  for (std::string a :
       {"--headless", "--seed", "3", "--data-dir", "data", "--script", "input.txt", "--dump-state", "out.json"})
    args.push_back(a);
  args.push_back("--until");
  args.push_back(std::to_string(untilMs));
  const auto r = testsupport::runProgram(testsupport::gameProgram(), args, dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  std::ifstream in(dir / "out.json");
  return json::parse(in);
}

const std::vector<std::string> kLevel1 = {"--start-level", "1"};
const std::vector<std::string> kLevel2 = {"--start-level", "2", "--unlock-all"};

}  // namespace

TEST(FirstMinutesHeadlessTest, ATapDuringThePanStartsPlayAtOnceAndThrowsNothing) {
  const auto dir = testsupport::freshDir("first-minutes-skip");
  // The pan of level 1 alone runs to about 4.8 s.
  const json s = run(dir, "1500 down 400 100\n1550 up 400 100\n", 2600, kLevel1);
  EXPECT_EQ(s["gameState"], 0) << "playing";
  EXPECT_TRUE(s["ladybug"].is_null()) << "the tap threw nothing";
  EXPECT_EQ(s["camera"]["y"], 1) << "back at the boat";
}

TEST(FirstMinutesHeadlessTest, EscapeAsksToQuitEscapeAgainSaysNoAndEnterSaysYes) {
  const auto dir = testsupport::freshDir("first-minutes-escape");
  // Level 2's pan is over by 10 s and it asks for no interstitial.
  const std::string asked = "11000 key Escape\n11050 keyup Escape\n";
  const std::string resumed = asked + "12000 key Escape\n12050 keyup Escape\n";
  const std::string left = resumed + "13000 key Escape\n13050 keyup Escape\n14000 key Enter\n14050 keyup Enter\n";

  json s = run(dir, asked, 11500, kLevel2);
  EXPECT_EQ(s["screen"], "ConfirmQuitToLevels");
  EXPECT_EQ(s["paused"], true);
  s = run(dir, resumed, 12500, kLevel2);
  EXPECT_EQ(s["screen"], "Level");
  EXPECT_EQ(s["paused"], false);
  EXPECT_EQ(s["gameState"], 0);
  s = run(dir, left, 14500, kLevel2);
  EXPECT_EQ(s["screen"], "LevelsScreen");
  EXPECT_TRUE(s["level"].is_null());
  EXPECT_EQ(s["paused"], false);
}

TEST(FirstMinutesHeadlessTest, AKeyThatClosesTheInterstitialDoesNothingElse) {
  const auto dir = testsupport::freshDir("first-minutes-ad-key");
  // Level 1's interstitial is up a second or two after its pan ends.
  json s = run(dir, "", 7900, kLevel1);
  ASSERT_EQ(s["interstitial"], true);
  for (const char* key : {"Escape", "m"}) {
    SCOPED_TRACE(key);
    s = run(dir, std::string("8000 key ") + key + "\n8050 keyup " + key + "\n", 8500, kLevel1);
    EXPECT_EQ(s["interstitial"], false);
    EXPECT_EQ(s["screen"], "Level") << "no quit question";
    EXPECT_EQ(s["paused"], false);
    EXPECT_EQ(s["muted"], false);
    EXPECT_EQ(s["gameState"], 0);
  }
}

TEST(FirstMinutesHeadlessTest, TheMuteKeyIsKeptForTheNextStart) {
  const auto dir = testsupport::freshDir("first-minutes-mute");
  const std::string pressM = "1000 key m\n1050 keyup m\n";
  EXPECT_EQ(run(dir, pressM, 2000)["muted"], true);
  EXPECT_EQ(run(dir, "", 500)["muted"], true) << "muted from the start";
  EXPECT_EQ(run(dir, pressM, 2000)["muted"], false);
  EXPECT_EQ(run(dir, "", 500)["muted"], false) << "and unmuted again";
}
