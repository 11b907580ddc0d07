#pragma once
// A level started as the program starts it with --start-level: the game on the virtual clock,
// its own art and layouts, and plain boxes standing in for any piece of art that is not drawn
// yet (so the rules can be tried before every symbol exists). Helpers run frames until the
// level reaches a phase, and press and release the pointer on the stage.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/Hero.hpp"
#include "Game/Objects/HeroF.hpp"
#include "Game/Objects/LadyBug.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Core/AssetsDir.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Services/Advertising.hpp"
#include "Runtime/Services/RatePrompt.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Support/LogCapture.hpp"

namespace leveltest {

/// A box symbol of `w` x `h` linked to `cls`, with a start and an end frame for every state.
inline std::string standIn(const std::string& name, const std::string& cls, double w, double h,
                           const std::vector<std::string>& states = {}) {
  const std::string box = R"({"rect": [)" + std::to_string(-w / 2) + "," + std::to_string(-h / 2) + "," +
                          std::to_string(w) + "," + std::to_string(h) + R"(], "fill": "#88aa66"})";
  std::string frames = R"([{"content": [)" + box + "]}";
  std::string labels;
  int frame = 1;
  for (const auto& s : states) {
    if (frame > 1) frames += R"(, {"content": [)" + box + "]}";
    frames += R"(, {"content": [)" + box + "]}";
    labels += (labels.empty() ? "" : ",") + ("\"" + s + "_Start\": " + std::to_string(frame)) + "," +
              ("\"" + s + "_End\": " + std::to_string(frame + 1));
    frame += 2;
  }
  frames += "]";
  std::string symbol = "{" + (cls.empty() ? std::string() : "\"class\": \"" + cls + "\", ") + "\"frames\": " + frames;
  if (!labels.empty()) symbol += ", \"labels\": {" + labels + "}";
  return "\"" + name + "\": " + symbol + "}";
}

struct Level : ::testing::Test {
  testsupport::LogCapture quiet{testsupport::LogCapture::QuietOnly{}};
  std::unique_ptr<gametest::Game> game;
  std::optional<rt::WindowSize> window;  // the --window the level is started with, if any

  /// Starts the program on `level`; `layouts` gives layout symbols of the test's own (a JSON
  /// object of symbols), which stand in for the game's: the runtime then reads its assets from
  /// a copy of the folder without the game's levels.
  void start(int level = 1, const std::string& layouts = "", std::vector<int> progress = {}) {
    rt::Options options;
    options.startLevel = level;
    options.unlockAll = level > 1;  // level 1 is always open
    options.window = window;
    if (layouts.empty()) {
      game = std::make_unique<gametest::Game>(testName(), options);
    } else {
      const auto assets = assetsWithoutLevels();
      ::setenv("LB_ASSETS_DIR", assets.c_str(), 1);
      game = std::make_unique<gametest::Game>(testName(), options);
      ::unsetenv("LB_ASSETS_DIR");
    }
    rt::random::seed(7);
    addStandIns(game->app->symbols());
    if (!layouts.empty()) game->app->symbols().loadText(R"({"symbols": )" + layouts + "}", "test-layouts.json");
    game->app->symbols().validate();
    game->start();
    if (!progress.empty()) GameSession::GameProgress = progress;
  }
  void TearDown() override {
    // The game fixture tears down a level left in play before its runtime goes.
    game.reset();
  }

  static std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("level-") + info->test_suite_name() + "-" + info->name();
  }

  /// The game's assets folder as links to its parts, the levels left out.
  static std::filesystem::path assetsWithoutLevels() {
    const auto real = rt::findAssetsDir();
    const auto copy = testsupport::freshDir(testName() + "-assets");
    for (const auto& entry : std::filesystem::directory_iterator(real))
      if (entry.path().filename() != "levels")
        std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), copy / entry.path().filename());
    return copy;
  }

  static void addStandIns(rt::SymbolLibrary& lib) {
    struct Need {
      const char* name;
      const char* cls;
      double w, h;
      std::vector<std::string> states;
    };
    const std::vector<Need> needs = {
        {"Boat", "Boat", 120, 50, {}},
        {"Hero", "Hero", 60, 120, {"idle", "throw"}},
        {"Arrow", "Arrow", 10, 60, {}},
        {"HeroIcon", "HeroIcon", 30, 30, {}},
        {"Heart", "Heart", 20, 20, {}},
        {"LadyBug", "LadyBug", 40, 40, {"idle", "wave", "fly"}},
        {"HeroF", "HeroF", 80, 200, {"idle", "throw", "pick"}},
        {"Basket", "Basket", 60, 40, {}},
        {"quitBtnin", "quitBtnin", 40, 40, {}},
        {"Sky", "Sky", 800, 600, {}},
        {"Land", "Land", 300, 100, {}},
        {"Cloud_01", "", 100, 40, {}},
        {"Cloud_02", "", 100, 40, {}},
        {"Cloud_03", "", 100, 40, {}},
        {"Fish", "Fish", 30, 15, {}},
        {"Seagull", "Seagull", 40, 20, {}},
        {"Pig", "Pig", 60, 40, {}},
        {"OverviewUI", "", 200, 40, {}},
    };
    std::string symbols;
    for (const Need& n : needs)
      if (!lib.has(n.name)) symbols += (symbols.empty() ? "" : ",") + standIn(n.name, n.cls, n.w, n.h, n.states);
    if (!symbols.empty()) lib.loadText("{\"symbols\": {" + symbols + "}}", "stand-in-art.json");
  }

  // ---- the level and its parts
  [[nodiscard]] static BasicLevel& level() { return *GameSession::currentLevel; }
  [[nodiscard]] static Camera2D& cam() { return *GameSettings::Cam; }
  [[nodiscard]] static std::shared_ptr<LadyBug> bug() {
    auto bugs = GameSettings::Cam->GetGameObjects<LadyBug>();
    return bugs.empty() ? nullptr : bugs.back();
  }
  [[nodiscard]] rt::Stage& stage() const { return game->app->stage(); }

  // ---- time
  /// Runs 25 ms frames until `done` holds; false when `limitMs` pass first.
  bool runUntil(const std::function<bool()>& done, double limitMs = 20000) {
    for (double t = 0; t < limitMs; t += 25) {
      if (done()) return true;
      game->frame();
    }
    return done();
  }
  /// Play has begun, and the cards over it have been closed as a player closes them (the
  /// interstitial the level asked for as it began, the rating question a finished level asked):
  /// a card keeps presses to itself, so a throw under it would throw nothing.
  bool untilPlaying() {
    if (!runUntil([] { return GameSession::gameState == GameState::Playing; })) return false;
    if (!runUntil([this] { return !game->root->ifAddStillLoading; }, 5000)) return false;
    if (rt::Advertising* ads = game->root->Ads(); ads && ads->showing()) ads->dismiss();
    if (rt::RatePrompt* rate = game->root->Rate(); rate && rate->showing()) rate->close();
    return true;
  }
  /// The throw is over: the heroine has brought the ladybug home and the hero may throw.
  bool untilHome() {
    return runUntil([] { return GameSession::currentLevel && GameSession::currentLevel->hero->CanThrow() && !bug(); },
                    30000);
  }

  // ---- input, in screen coordinates
  void release(double x, double y) {
    stage().pointerMove(x, y);
    stage().pointerDown(x, y);
    game->frame();
    stage().pointerUp(x, y);
  }
  /// Aims at a scene point (the camera's offset taken off) and releases there.
  void throwAt(rt::Point scene) { release(scene.x - cam().Pos.x, scene.y - cam().Pos.y); }
};

}  // namespace leveltest
