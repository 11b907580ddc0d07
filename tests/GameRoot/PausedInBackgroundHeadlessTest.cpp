// The game in the background is paused: from a script's "deactivate" to its "activate" no game
// time passes (the level's timers, tweens, camera, creatures and particles all stand still),
// and afterwards play goes on exactly as if the spell had never been.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Support/ReadJson.hpp"
#include "Support/RunProgram.hpp"
#include "Support/TestPaths.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Level 1 from its start, seed 4: the camera pans up over the layout and back in the first
// five seconds, the boat bobs, gulls and fish come and go.
json runLevel(const fs::path& dir, const std::string& name, const std::string& script, int untilMs) {
  const fs::path scriptFile = dir / (name + ".txt");
  std::ofstream(scriptFile) << script;
  const auto r =
      testsupport::runProgram(testsupport::gameProgram(),
                              {"--headless", "--seed", "4", "--start-level", "1", "--data-dir", name, "--script",
                               scriptFile.string(), "--until", std::to_string(untilMs), "--dump-state", name + ".json"},
                              dir.string());
  EXPECT_EQ(r.status, 0) << r.output;
  return testsupport::readJson(dir / (name + ".json"));
}

}  // namespace

TEST(PausedInBackgroundHeadlessTest, NoGameTimePassesInTheBackgroundAndPlayGoesOnWhereItStood) {
  const auto dir = testsupport::freshDir("paused-in-background");
  // Away while the camera pans up over the layout.
  const std::string away = "1500 deactivate\n5500 activate\n";

  const json early = runLevel(dir, "away-2500", away, 2500);
  const json late = runLevel(dir, "away-5000", away, 5000);
  EXPECT_EQ(early["paused"], true);
  EXPECT_EQ(late, early) << "nothing moved while away";
  EXPECT_NE(runLevel(dir, "straight-5000", "", 5000)["camera"], late["camera"]) << "in front, the camera moves on";

  const json atLeave = runLevel(dir, "straight-1500", "", 1500);
  const json atReturn = runLevel(dir, "away-5500", away, 5500);
  EXPECT_EQ(atLeave["paused"], false);
  EXPECT_EQ(atReturn, atLeave) << "back where it stood: the same frame at the same game time";

  // Two seconds on, the run that went away is where the other was two seconds after the same
  // moment: the camera's pan, the spawners and the creatures kept their time, with no catch-up.
  const json straightOn = runLevel(dir, "straight-3500", "", 3500);
  EXPECT_NE(straightOn["camera"], atLeave["camera"]);
  EXPECT_EQ(runLevel(dir, "away-7500", away, 7500), straightOn);
}
