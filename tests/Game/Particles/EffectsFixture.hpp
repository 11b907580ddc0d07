#pragma once
// A scene for the game's effects: the camera scene of the engine tests with the game's
// "Back" and "Front" layers, the game's particle and splash art, a clean registry and random
// source, and the game playing.

#include <gtest/gtest.h>

#include <memory>

#include "Engine/Objects/SceneFixture.hpp"
#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Particles/ParticleSystem.hpp"
#include "Engine/Tools/HelpersUtils.hpp"
#include "Game/GameState.hpp"
#include "Main.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Support/TestPaths.hpp"

namespace effectstest {

struct EffectsScene : enginetest::Scene {
  rt::SymbolLibrary art;
  ParticleManager& registry = ParticleManager::getInstance();

  void SetUp() override {
    Scene::SetUp();
    cam->AddLayer(LayerDescriptor{.name = "Back"});
    cam->AddLayer(LayerDescriptor{.name = "Front", .dontSortDepth = true});
    art.loadFile(testsupport::sourceDir() / "assets" / "symbols" / "palette.json");
    art.loadFile(testsupport::sourceDir() / "assets" / "symbols" / "particles.json");
    art.loadFile(testsupport::sourceDir() / "assets" / "symbols" / "game_items.json");  // a gathered flower's burst
    art.validate();
    ParticleManager::resetInstance();
    HelpersUtils::resetInstance();
    registry.Skins.Library(&art);
    rt::random::seed(11);
    GameSession::gameState = GameState::Playing;
  }
  void TearDown() override {
    ParticleManager::resetInstance();
    GameSession::gameState = GameState::Initialized;
    Scene::TearDown();
  }

  /// The latest system the registry took.
  [[nodiscard]] ParticleSystem& latest() const { return *registry.Systems().back(); }
  /// Advances the clock in steps of `step` ms, firing timers, without frame ticks.
  void wait(double ms, double step = 5) {
    for (double t = 0; t < ms; t += step) vt.wait(step);
  }
};

}  // namespace effectstest
