#pragma once
// The game as the program starts it headless, for the benchmarks: the runtime on the virtual
// clock with a data directory of its own under the temporary folder, a seeded random source,
// the root on the stage, and everything the game keeps in statics put back when it goes, so
// that each measured run starts clean.
//
//   BenchGame game("menu", 5);        // the menu is up
//   game.frame(true);                 // one 25 ms frame, drawn

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/EngineServices.hpp"
#include "Engine/EngineSettings.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSettings.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/UI/ComboNotif.hpp"
#include "Main.hpp"
#include "Runtime/App/App.hpp"
#include "Runtime/Backends/Cairo/CairoPainter.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Display/BitmapData.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Runtime/Time/Tween.hpp"

struct BenchGame {
  std::unique_ptr<rt::App> app;
  std::shared_ptr<Main> root;
  rt::BitmapData picture;  ///< where drawn frames go

  /// `name` names the data directory; `options` beyond headless and the data directory are
  /// the run's own (a level to start, every level open).
  BenchGame(const std::string& name, std::uint64_t seed, rt::Options options = {}) {
    rt::log::setQuiet(true);
    rt::clock::useVirtual(0);
    rt::random::seed(seed);
    options.headless = true;
    const auto data = std::filesystem::temp_directory_path() / ("ladybug-bay-" + name + "-bench");
    std::filesystem::remove_all(data);
    options.dataDir = data.string();
    app = std::make_unique<rt::App>(options, rt::cairo::makePainter);
    EngineServices::Use(app->services());
    root = std::make_shared<Main>();
    app->stage().addChild(root);
  }
  ~BenchGame() {
    GameSettings::Reset();
    root->removeFromParent();
    root.reset();
    Main::Reset();
    ScoreSystem::ResetEverything();
    ComboNotif::Reset();
    GameConst::Reset();
    EngineSettings::Reset();
    rt::Tween::stopAll();
    rt::Delay::cancelAll();
    EngineServices::Reset();
    app.reset();
    rt::clock::useReal();
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  /// Advances the clock by 25 ms and runs one frame, drawing it when `draw`.
  void frame(bool draw) {
    rt::clock::advance(25);
    app->loop().runFrame();
    if (draw) app->paint(picture);
  }
};

/// The progress of a player who has done everything: 30 levels completed with their best scores,
/// a total, and every achievement but `except` unlocked. What makes a save as big as it gets.
inline void fillFullRecord(const Achievement* except = nullptr) {
  GameSession::GameProgress.clear();
  for (int level = 0; level <= 30; ++level) GameSession::GameProgress.push_back(level);
  ScoreSystem::MaxScores.emplace();
  for (int level = 0; level < 30; ++level) ScoreSystem::MaxScores->push_back(1234.5 + level * 101.25);
  ScoreSystem::FinalScore(48210);
  ScoreSystem::UnlockedAchievements.clear();
  for (Achievement* a : ScoreSystem::Achievements()) {
    if (a == except) continue;
    a->available = 0;
    ScoreSystem::UnlockedAchievements.push_back(*a);
  }
}
