/*
 * Puts settings files of different kinds into a fresh folder, loads them with PlayerSettings and
 * checks the six resulting values against an expected set. load(dir) comes before any save(),
 * since save() takes no path and is called on the object that load returned. The fixture gives
 * each test its own folder and log capture, and file() names the settings file inside that folder.
 */
#include "Runtime/Store/PlayerSettings.hpp"

#include "Runtime/Core/Log.hpp"
#include "Runtime/Store/StoreFiles.hpp"
#include "Runtime/Store/StoreFixture.hpp"
#include "Support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <cmath>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using rt::PlayerSettings;

class PlayerSettingsTest : public storetest::StoreFixture {
 protected:
  fs::path file() const { return dir / "settings.json"; }
};

// Every setting the player has, to check a loaded file against in one go.
struct Values {
  // The tests fill these by position, so a moved field changes the meaning of the braced lists
  // below.
  double musicVolume, effectsVolume;
  bool muted;
  PlayerSettings::WindowMode windowMode;
  int windowWidth, windowHeight;
};
const Values kDefaults{0.45, 0.5, false, PlayerSettings::WindowMode::Windowed, 800, 600};

void expectValues(const PlayerSettings& s, const Values& want) {
  EXPECT_EQ(s.musicVolume, want.musicVolume);
  EXPECT_EQ(s.effectsVolume, want.effectsVolume);
  EXPECT_EQ(s.muted, want.muted);
  EXPECT_EQ(s.windowMode, want.windowMode);
  EXPECT_EQ(s.windowWidth, want.windowWidth);
  EXPECT_EQ(s.windowHeight, want.windowHeight);
}

TEST_F(PlayerSettingsTest, FirstRunHasTheDefaults) {
  // Nothing has been written to the folder, so a missing file must give the defaults without a log
  // line.
  expectValues(PlayerSettings::load(dir), kDefaults);
  EXPECT_EQ(logs.text(), "");
}

TEST_F(PlayerSettingsTest, SavedSettingsComeBack) {
  PlayerSettings s = PlayerSettings::load(dir);
  s.musicVolume = 0.0;
  s.effectsVolume = 1.0;
  s.muted = true;
  s.windowMode = PlayerSettings::WindowMode::Fullscreen;
  s.windowWidth = 1920;
  s.windowHeight = 1080;
  ASSERT_TRUE(s.save());
  // The second save differs in `muted` alone, which tells the two files apart: settings.json then
  // holds false and the .bak file true.
  s.muted = false;
  ASSERT_TRUE(s.save());

  expectValues(PlayerSettings::load(dir), {0.0, 1.0, false, PlayerSettings::WindowMode::Fullscreen, 1920, 1080});
  EXPECT_EQ(storetest::readJson(file())["windowMode"], "fullscreen");
  EXPECT_EQ(storetest::readJson(dir / "settings.json.bak")["muted"], true);  // the save before
  EXPECT_EQ(logs.text(), "");
}

TEST_F(PlayerSettingsTest, UnknownKeysAreWrittenBackUnchanged) {
  const json unknown = {{"language", "fr"}, {"future", {{"list", {1, 2.5, nullptr}}, {"on", true}}}};
  json onDisk = unknown;
  onDisk["musicVolume"] = 0.2;
  storetest::writeBytes(file(), onDisk.dump());

  PlayerSettings s = PlayerSettings::load(dir);
  EXPECT_EQ(s.musicVolume, 0.2);
  s.muted = true;
  ASSERT_TRUE(s.save());

  const json written = storetest::readJson(file());
  for (const auto& [key, value] : unknown.items()) EXPECT_EQ(written.at(key), value) << key;
  EXPECT_EQ(written["muted"], true);
  EXPECT_EQ(written["musicVolume"], 0.2);
}

TEST_F(PlayerSettingsTest, BadValueFallsBackToItsDefaultWithOneLogLine) {
  // Each pair becomes a file with that one key. Some values have the wrong type, which must not be
  // converted (1 is not true, "800" is not 800), and others are out of range. 1e30 does not fit in
  // an int, so it has to be refused before any conversion.
  const std::pair<const char*, json> bad[] = {
      {"musicVolume", 1.5},
      {"musicVolume", -0.1},
      {"musicVolume", "loud"},
      {"musicVolume", nullptr},
      {"musicVolume", true},
      {"effectsVolume", 2},
      {"effectsVolume", json::array({0.5})},
      {"muted", "yes"},
      {"muted", 1},
      {"windowMode", "maximized"},
      {"windowMode", 3},
      {"windowWidth", 100},
      {"windowWidth", 800.5},
      {"windowWidth", "800"},
      {"windowWidth", 99999},
      {"windowHeight", -1},
      {"windowHeight", 1e30},
  };
  for (const auto& [key, value] : bad) {
    SCOPED_TRACE(std::string(key) + " = " + value.dump());
    storetest::writeBytes(file(), json{{key, value}}.dump());
    // Hides the fixture's `logs` and starts empty for each pair, so the count of one line covers
    // this load alone.
    testsupport::LogCapture logs;

    expectValues(PlayerSettings::load(dir), kDefaults);

    const std::string log = logs.text();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // The value is logged as JSON, quotes included, as in musicVolume = "loud".
    EXPECT_NE(log.find(std::string(key) + " = " + value.dump()), std::string::npos) << log;
  }
}

TEST_F(PlayerSettingsTest, GoodValuesBesideBadOnesAreKept) {
  storetest::writeBytes(file(), R"({"musicVolume": 7, "effectsVolume": 0.25, "muted": "no", "windowMode": "fullscreen",
                                   "windowWidth": 0, "windowHeight": 720})");
  // Each key is judged alone: 7, "no" and 0 fall back with one log line each, three in all, while
  // the height of 720 survives the bad width beside it.
  expectValues(PlayerSettings::load(dir), {0.45, 0.25, false, PlayerSettings::WindowMode::Fullscreen, 800, 720});
  const std::string log = logs.text();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
}

TEST_F(PlayerSettingsTest, VolumeThatIsNotANumberIsNotKept) {
  PlayerSettings s = PlayerSettings::load(dir);
  // JSON has no NaN and the library writes it as null, so the save succeeds and the next load
  // meets a null, logs it and falls back to 0.45.
  s.musicVolume = std::nan("");
  ASSERT_TRUE(s.save());
  EXPECT_EQ(PlayerSettings::load(dir).musicVolume, 0.45);
  EXPECT_NE(logs.text().find("musicVolume = null"), std::string::npos);
}

TEST_F(PlayerSettingsTest, DamagedFileIsSetAsideAndTheDefaultsUsed) {
  storetest::writeBytes(file(), "{\"muted\": tru");
  expectValues(PlayerSettings::load(dir), kDefaults);
  // The broken file must be kept under another name with its bytes unchanged, so that the player's
  // data is not lost.
  const auto aside = storetest::setAside(dir, "settings.json");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(storetest::readBytes(aside[0]), "{\"muted\": tru");
  EXPECT_NE(logs.text().find("parse error at byte"), std::string::npos);
}

}  // namespace
