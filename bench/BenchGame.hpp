#pragma once
// The game fixture of the tests (tests/Kit/GameFixture.hpp) as a benchmark starts it: seeded,
// quiet on the terminal, the root on the stage and its first frame run.
//
//   BenchGame game("menu", 5);        // the menu is up
//   game.frame(true);                 // one 25 ms frame, drawn into game.picture

#include <cstdint>
#include <string>
#include <utility>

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
