// The level checker on small layouts, each with one thing wrong: every fault is found, and
// named by file, child and reason, and nothing else is reported.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Game/LevelChecker.hpp"
#include "Runtime/Core/Log.hpp"
#include "Support/LogCapture.hpp"
#include "Support/TestPaths.hpp"

namespace {

/// A flower that is fine where it is, so that a case's one fault is the only one.
const std::string kGoodFlower = R"({"symbol": "WhiteFlower", "x": 400, "y": 200})";

/// The text of Level7.json with these children.
std::string layout(const std::string& children, const std::string& name = "Level7") {
  return R"({"symbols": {")" + name + R"(": {"children": [)" + children + "]}}}";
}

struct LevelCheckerTest : ::testing::Test {
  testsupport::LogCapture quiet{testsupport::LogCapture::QuietOnly{}};
  LevelChecker checker{testsupport::buildDir() / "assets" / "symbols"};
};

struct FaultCase {
  const char* what;
  std::string text;
  std::string fault;  // the one expected message, after "Level7.json: "
};

TEST_F(LevelCheckerTest, EachFaultIsNamedByFileChildAndReason) {
  const std::vector<FaultCase> cases = {
      {"broken JSON", R"({"symbols": {"Level7": {"children": [)", "not well-formed JSON"},
      {"another level's layout", layout(kGoodFlower, "Level8"),
       "the file Level7.json holds the layout \"Level8\"; the level looks up \"Level7\""},
      {"no children", R"({"symbols": {"Level7": {"shapes": []}}})", "the layout \"Level7\" needs \"children\""},
      {"a layout with a drawing", R"({"symbols": {"Level7": {"children": [)" + kGoodFlower + R"(], "frames": []}}})",
       "the layout \"Level7\" is one frame of placed children; \"frames\" has no place in it"},
      {"a child without its place", layout(kGoodFlower + R"(, {"symbol": "BlueFlower", "x": 200})"),
       "child 2 (BlueFlower): needs its place as numbers \"x\" and \"y\""},
      {"a shape among the children", layout(kGoodFlower + R"(, {"circle": [0, 0, 5]})"),
       "child 2: a layout holds only placed symbols"},
      {"a symbol the art lacks", layout(kGoodFlower + R"(, {"symbol": "Tulip", "x": 200, "y": 100})"),
       "child 2 (Tulip): there is no symbol \"Tulip\" in the game's art"},
      {"a creature the level does not place", layout(kGoodFlower + R"(, {"symbol": "Fish", "x": 200, "y": 100})"),
       "child 2 (Fish): the level does not place a Fish: it would stay in the layout and be dropped"},
      // Refused as the layout is read, before a transform of them could give bounds of NaN.
      {"a flower scaled 1e308",
       layout(kGoodFlower + R"(, {"symbol": "BlueFlower", "x": 200, "y": 100, "scale": 1e308})"),
       "symbol 'Level7', children, child 2: scale: expected a number from -10000 to 10000, got 1e+308"},
      {"a flower turned -1e308",
       layout(kGoodFlower + R"(, {"symbol": "BlueFlower", "x": 200, "y": 100, "rotation": -1e308})"),
       "symbol 'Level7', children, child 2: rotation: expected a number from -1000000 to 1000000"},
      {"a flower in the wall", layout(kGoodFlower + R"(, {"symbol": "BlueFlower", "x": 10, "y": 100})"),
       "child 2 (BlueFlower): reaches beyond the side walls"},
      {"a flower above the sky, though a teleport would reach it",
       layout(kGoodFlower + R"(, {"symbol": "BlueFlower", "x": 200, "y": -990},
                {"symbol": "HeartTeleport", "x": 150, "y": 100}, {"symbol": "HeartTeleport", "x": 650, "y": -600})"),
       "child 2 (BlueFlower): reaches above the top of the sky the camera shows"},
      {"a flower on the water", layout(kGoodFlower + R"(, {"symbol": "BlueFlower", "x": 600, "y": 470})"),
       "child 2 (BlueFlower): sits too low"},
      {"two flowers on each other", layout(kGoodFlower + R"(, {"symbol": "BlueFlower", "x": 430, "y": 220})"),
       "child 2 (BlueFlower): overlaps child 1 (WhiteFlower)"},
      {"no flower", layout(R"({"symbol": "Present", "x": 400, "y": 100})"), "no flower"},
      {"a lone teleport", layout(kGoodFlower + R"(, {"symbol": "HeartTeleport", "x": 200, "y": 100})"),
       "child 2 (HeartTeleport): a teleport alone has no exit"},
      {"a flower higher than any throw", layout(kGoodFlower + R"(, {"symbol": "BlueFlower", "x": 200, "y": -820})"),
       "child 2 (BlueFlower): is out of the throw's reach"},
      {"a coin that shows", layout(kGoodFlower + R"(, {"symbol": "HiddenCoin", "x": 200, "y": 100})"),
       "child 2 (HiddenCoin): the hidden coin would show before it is found"},
      {"a boss bird without its number",
       layout(kGoodFlower + R"(, {"symbol": "Bird", "name": "boss_", "x": 200, "y": 0})"),
       "child 2 (Bird 'boss_'): a boss bird is named \"boss\" (2 lives) or \"boss_N\""},
      {"a boss bird of no lives, which no hit could end",
       layout(kGoodFlower + R"(, {"symbol": "BossBird", "name": "boss_0", "x": 200, "y": 0})"),
       "child 2 (BossBird 'boss_0'): a boss bird is named"},
      {"a bird named like a boss", layout(kGoodFlower + R"(, {"symbol": "Bird", "name": "bossy", "x": 200, "y": 0})"),
       "child 2 (Bird 'bossy'): a boss bird is named"},
      {"a butterfly with a bird's boss name",
       layout(kGoodFlower + R"(, {"symbol": "Butterfly", "name": "boss_3", "x": 200, "y": 0})"),
       "child 2 (Butterfly 'boss_3'): only the name \"boss\" gives a butterfly its 2 lives"},
      {"a present with a boss name",
       layout(kGoodFlower + R"(, {"symbol": "Present", "name": "boss", "x": 200, "y": 0})"),
       "child 2 (Present 'boss'): \"boss\" is a boss name, and only birds and butterflies take lives"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto faults = checker.CheckText(c.text, "Level7.json");
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault"
                                                    : faults[0] + (faults.size() > 1 ? " | " + faults[1] : ""));
    EXPECT_EQ(faults[0].rfind("Level7.json: " + c.fault, 0), 0u) << faults[0];
  }
}

TEST_F(LevelCheckerTest, WellMadeLayoutsPass) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"flowers, a hidden coin and the boss names that mean something",
       layout(kGoodFlower + R"(, {"symbol": "HiddenCoin", "x": 200, "y": 100, "alpha": 0},
                {"symbol": "BossBird", "name": "boss_3", "x": 600, "y": -100, "scale": 1.5},
                {"symbol": "Bird", "name": "boss", "id": "bird", "x": 200, "y": -200},
                {"symbol": "Butterfly", "name": "boss", "id": "butterfly", "x": 600, "y": -400},
                {"symbol": "ShineFlower", "x": 400, "y": -700})")},
      // The throw alone gets nowhere near y -900; the low heart sends the ladybug to the high
      // one with the speed it had, and from there it rises past the flowers.
      {"flowers above the throw that a teleport lifts the ladybug to",
       layout(kGoodFlower + R"(, {"symbol": "HeartTeleport", "x": 150, "y": 150},
                {"symbol": "HeartTeleport", "x": 650, "y": -600},
                {"symbol": "SunFlower", "x": 500, "y": -900})")},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    const auto faults = checker.CheckText(text, "Level7.json");
    EXPECT_TRUE(faults.empty()) << faults[0];
  }
}

TEST_F(LevelCheckerTest, ATeleportLeadsOnlyWhereTheLevelPairsIt) {
  // With three hearts the two later ones lead to the first and the first to the last: from
  // the low middle heart the ladybug comes out at the first, which is low too, so the flower
  // over the last one stays out of reach however the hearts are entered.
  const std::string text = layout(kGoodFlower + R"(, {"symbol": "HeartTeleport", "x": 150, "y": 300},
      {"symbol": "HeartTeleport", "x": 400, "y": 100},
      {"symbol": "HeartTeleport", "x": 650, "y": 280},
      {"symbol": "SunFlower", "x": 650, "y": -900})");
  const auto faults = checker.CheckText(text, "Level7.json");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("child 5 (SunFlower): is out of the throw's reach"), std::string::npos) << faults[0];
}

TEST_F(LevelCheckerTest, TheThrowRisesAsTheGameMovesIt) {
  // Straight up at 14 under gravity 0.08, in 25 ms frames: a little short of the 1225 units of
  // a smooth flight, from the boat's water line at y 480.
  EXPECT_NEAR(LevelChecker::ThrowTop(), 480 - 1207.5, 1e-6);
}

TEST_F(LevelCheckerTest, AMissingLevelOfTheGameIsNamed) {
  const auto dir = testsupport::freshDir("levelchecker-set");
  for (int n = 2; n <= 31; ++n)
    if (n != 13) std::ofstream(dir / ("Level" + std::to_string(n) + ".json")) << layout(kGoodFlower);
  const auto faults = LevelChecker::CheckSet(dir);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("Level13.json: missing: level 12 is built from the layout \"Level13\""), std::string::npos)
      << faults[0];
}

}  // namespace
