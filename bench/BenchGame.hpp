#pragma once
// The game fixture of the tests (tests/Kit/GameFixture.hpp) as a benchmark starts it: seeded,
// quiet on the terminal, the root on the stage and its first frame run.
//
//   BenchGame game("menu", 5);        // the menu is up
//   game.frame(true);                 // one 25 ms frame, drawn into game.picture

#include <cstdint>
#include <string>
#include <utility>

#include "Game/GameSession.hpp"
#include "Game/ScoreSystem.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Core/Log.hpp"

struct BenchGame : gametest::Game {
  BenchGame(const std::string& name, std::uint64_t seed, rt::Options options = {})
      : Game(name, seeded(std::move(options), seed)) {
    rt::log::setQuiet(true);
    start();
  }

  /// Advances the clock by 25 ms and runs one frame, drawing it when `draw`.
  void frame(bool draw) {
    Game::frame();
    if (draw) paint();
  }

 private:
  static rt::Options seeded(rt::Options options, std::uint64_t seed) {
    options.seed = seed;
    return options;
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
