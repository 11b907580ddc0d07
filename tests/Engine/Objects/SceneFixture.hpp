#pragma once
// A scene for engine tests: the virtual clock, a stage with a root container, and the camera
// subscribed to the root's frame tick. `frame(ms)` runs one frame of the game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/EngineSettings.hpp"
#include "Engine/Objects/GameObject.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Display/Sprite.hpp"
#include "Support/VirtualTime.hpp"

namespace enginetest {

/// A game object that draws a w x h box from its origin, so that it has a display size.
inline std::shared_ptr<GameObject> boxObject(double w, double h) {
  auto o = std::make_shared<GameObject>();
  o->graphics().beginFill(0x88CC44);
  o->graphics().drawRect(0, 0, w, h);
  o->graphics().endFill();
  return o;
}

struct Scene : ::testing::Test {
  testsupport::VirtualTime vt;
  std::shared_ptr<rt::Sprite> root = std::make_shared<rt::Sprite>();
  std::unique_ptr<Camera2D> cam;

  void SetUp() override {
    EngineSettings::Reset();
    vt.stage->addChild(root);
    cam = std::make_unique<Camera2D>(root);
  }
  void TearDown() override {
    cam.reset();
    EngineSettings::Reset();
  }

  /// Adds a plain object (or one of class T) at `pos` in the named layer.
  template <class T = GameObject>
  std::shared_ptr<T> add(rt::Point pos = {}, const std::string& layer = "default") {
    auto o = std::make_shared<T>();
    o->Pos = pos;
    cam->Add(o, layer);
    return o;
  }
  void frame(double ms = 25) { vt.frame(ms); }
  void frames(int n, double ms = 25) { vt.frames(n, ms); }
};

/// An effect that records how its object drove it.
struct FakeEffect : AttachedEffect {
  bool started = true;
  bool paused = false;
  int cleanUps = 0;
  void Pause() override { paused = true; }
  void Resume() override { paused = false; }
  void Start() override { started = true; }
  void Stop() override { started = false; }
  [[nodiscard]] bool IsStarted() const override { return started; }
  void CleanUp() override { ++cleanUps; }
};

}  // namespace enginetest
