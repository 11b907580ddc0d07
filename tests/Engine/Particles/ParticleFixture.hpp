#pragma once
// A scene for particle tests: the camera scene of the engine tests, a clean registry and random
// source, and a small art library of our own: "Dot", three frames (the last labelled "big").

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Objects/SceneFixture.hpp"
#include "Engine/Particles/PSys_Explosion.hpp"
#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Particles/ParticleSystem.hpp"
#include "Engine/Particles/SimpleParticle.hpp"
#include "Engine/Tools/HelpersUtils.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

namespace particletest {

inline constexpr const char* kArt = R"({"symbols": {
  "Dot": {"labels": {"big": 3}, "frames": [
    {"content": [{"circle": [0, 0, 5], "fill": "#ff6b5b"}]},
    {"content": [{"circle": [0, 0, 6], "fill": "#ffd23f"}]},
    {"content": [{"circle": [0, 0, 8], "fill": "#2dcaf3"}]}]}}})";

struct ParticleScene : enginetest::Scene {
  rt::SymbolLibrary art;
  ParticleManager& registry = ParticleManager::getInstance();

  void SetUp() override {
    Scene::SetUp();
    art.loadText(kArt, "test-art.json");
    ParticleManager::resetInstance();
    HelpersUtils::resetInstance();
    registry.Skins.Library(&art);
    rt::random::seed(7);
  }
  void TearDown() override {
    ParticleManager::resetInstance();
    Scene::TearDown();
  }

  /// A template of the test art that lives `life` ms and otherwise keeps the defaults.
  static std::shared_ptr<SimpleParticle> dot(int life = 1000) {
    auto t = std::make_shared<SimpleParticle>();
    t->SkinClass = "Dot";
    t->Life = life;
    t->SpawnSize = 1;
    t->MaxSize = 1;
    return t;
  }
  /// A system showing its particles in the scene's root, on the scene's camera.
  template <class System = ParticleSystem, class... Args>
  std::shared_ptr<System> make(Args... args) {
    auto s = std::make_shared<System>(args..., root, registry);
    return s;
  }
  std::shared_ptr<ParticleSystem> pointSystem(int interval, int repeat, rt::Point at,
                                              std::shared_ptr<SimpleParticle> t = dot()) {
    auto s = make(interval, repeat);
    s->UpdateDetails(cam.get(), {std::move(t)}, at);
    return s;
  }
  /// Advances the clock in steps of `step` ms, firing timers, without frame ticks.
  void wait(double ms, double step = 1) {
    for (double t = 0; t < ms; t += step) vt.wait(step);
  }
};

}  // namespace particletest
