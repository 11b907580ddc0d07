#include "Runtime/Store/PlayerSettings.hpp"

#include "Runtime/Core/Log.hpp"
#include "Runtime/Store/StoreFiles.hpp"
#include "Support/TestPaths.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using rt::PlayerSettings;

class PlayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::log::setQuiet(true);
    rt::log::capture(true);
    dir = testsupport::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    rt::log::capture(false);
    rt::log::setQuiet(false);
  }
  fs::path file() const { return dir / "settings.json"; }

  fs::path dir;
};

void expectDefaults(const PlayerSettings& s) {
  EXPECT_EQ(s.musicVolume, 0.45);
  EXPECT_EQ(s.effectsVolume, 0.5);
  EXPECT_FALSE(s.muted);
  EXPECT_EQ(s.windowMode, PlayerSettings::WindowMode::Windowed);
  EXPECT_EQ(s.windowWidth, 800);
  EXPECT_EQ(s.windowHeight, 600);
}

TEST_F(PlayerSettingsTest, FirstRunHasTheDefaults) {
  expectDefaults(PlayerSettings::load(dir));
  EXPECT_EQ(rt::log::captured(), "");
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
  s.muted = false;
  ASSERT_TRUE(s.save());

  const PlayerSettings back = PlayerSettings::load(dir);
  EXPECT_EQ(back.musicVolume, 0.0);
  EXPECT_EQ(back.effectsVolume, 1.0);
  EXPECT_FALSE(back.muted);
  EXPECT_EQ(back.windowMode, PlayerSettings::WindowMode::Fullscreen);
  EXPECT_EQ(back.windowWidth, 1920);
  EXPECT_EQ(back.windowHeight, 1080);
  EXPECT_EQ(storetest::readJson(file())["windowMode"], "fullscreen");
  EXPECT_EQ(storetest::readJson(dir / "settings.json.bak")["muted"], true);  // the save before
  EXPECT_EQ(rt::log::captured(), "");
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
  const std::pair<const char*, json> bad[] = {
      {"musicVolume", 1.5},        {"musicVolume", -0.1},       {"musicVolume", "loud"},
      {"musicVolume", nullptr},    {"musicVolume", true},       {"effectsVolume", 2},
      {"effectsVolume", json::array({0.5})},                    {"muted", "yes"},
      {"muted", 1},                {"windowMode", "maximized"}, {"windowMode", 3},
      {"windowWidth", 100},        {"windowWidth", 800.5},      {"windowWidth", "800"},
      {"windowWidth", 99999},      {"windowHeight", -1},        {"windowHeight", 1e30},
  };
  for (const auto& [key, value] : bad) {
    SCOPED_TRACE(std::string(key) + " = " + value.dump());
    storetest::writeBytes(file(), json{{key, value}}.dump());
    rt::log::capture(true);

    expectDefaults(PlayerSettings::load(dir));

    const std::string log = rt::log::captured();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(std::string(key) + " = " + value.dump()), std::string::npos) << log;
  }
}

TEST_F(PlayerSettingsTest, GoodValuesBesideBadOnesAreKept) {
  storetest::writeBytes(file(), R"({"musicVolume": 7, "effectsVolume": 0.25, "muted": "no", "windowMode": "fullscreen",
                                   "windowWidth": 0, "windowHeight": 720})");
  const PlayerSettings s = PlayerSettings::load(dir);
  EXPECT_EQ(s.musicVolume, 0.45);
  EXPECT_EQ(s.effectsVolume, 0.25);
  EXPECT_FALSE(s.muted);
  EXPECT_EQ(s.windowMode, PlayerSettings::WindowMode::Fullscreen);
  EXPECT_EQ(s.windowWidth, 800);
  EXPECT_EQ(s.windowHeight, 720);
  const std::string log = rt::log::captured();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
}

TEST_F(PlayerSettingsTest, VolumeThatIsNotANumberIsNotKept) {
  PlayerSettings s = PlayerSettings::load(dir);
  s.musicVolume = std::nan("");
  ASSERT_TRUE(s.save());
  EXPECT_EQ(PlayerSettings::load(dir).musicVolume, 0.45);
  EXPECT_NE(rt::log::captured().find("musicVolume = null"), std::string::npos);
}

TEST_F(PlayerSettingsTest, DamagedFileIsSetAsideAndTheDefaultsUsed) {
  storetest::writeBytes(file(), "{\"muted\": tru");
  expectDefaults(PlayerSettings::load(dir));
  const auto aside = storetest::setAside(dir, "settings.json");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(storetest::readBytes(aside[0]), "{\"muted\": tru");
  EXPECT_NE(rt::log::captured().find("parse error at byte"), std::string::npos);
}

}  // namespace
