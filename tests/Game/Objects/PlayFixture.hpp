#pragma once
// A level in play for the gameplay objects' tests: the effects scene (camera with "Back" and
// "Front", the particle and splash art, a clean registry and random source, the game playing)
// with a clean score table, small
// boxes of art for items and creatures, and stand-ins for the ladybug and the level that carry
// exactly what the hit rules read and write.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Engine/EngineSettings.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/Objects/FlyingCreature.hpp"
#include "Game/Objects/HeartTeleport.hpp"
#include "Game/Objects/PickableItem.hpp"
#include "Game/Particles/EffectsFixture.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/UI/ScorePopups.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Support/LogCapture.hpp"

namespace playtest {

/// The flying ladybug as the hit rules see it: a 20 x 20 box.
struct TestBug : GameObject {
  double flyTime = 2000;  // past the first second, so creatures are hit, not startled
  int flowerThisThrow = 0;
  bool transported = false;
  bool thrownByPig = false;
};

/// The level's lists and counts.
struct TestLevel {
  std::vector<std::shared_ptr<GameObject>> butterflyBin;
  std::vector<std::shared_ptr<HeartTeleport>> teleports;
  std::vector<std::shared_ptr<PickableItem>> flowersBin;
  int FlowersGathered = 0;
  int TotalFlowers = 0;
  int Index = 1;
  std::unique_ptr<ScorePopups> popups;  // the points the hits show, over the items
};

/// Draws a w x h box centred on the object's origin.
inline void drawBox(GameObject& o, double w, double h) {
  o.graphics().beginFill(0xFFCC33);
  o.graphics().drawRect(-w / 2, -h / 2, w, h);
  o.graphics().endFill();
}

struct Play : effectstest::EffectsScene {
  testsupport::LogCapture quiet{testsupport::LogCapture::QuietOnly{}};
  TestLevel level;
  std::shared_ptr<TestBug> bug;
  rt::SymbolLibrary creatureArt;

  void SetUp() override {
    EffectsScene::SetUp();
    ScoreSystem::ResetEverything();
    // A two-frame flapper for birds and butterflies.
    creatureArt.loadText(R"({"symbols": {"Flapper": {"frames": [
        {"content": [{"rect": [-20, -20, 40, 40], "fill": "#3388ff"}], "label": "fly_Start"},
        {"change": {}, "label": "fly_End"}]}}})",
                         "flapper.json");
    bug = std::make_shared<TestBug>();
    drawBox(*bug, 20, 20);
    bug->LayerDepth(10);
    level.popups = std::make_unique<ScorePopups>(*cam, "Front");
  }
  void TearDown() override {
    // Pending recharges and start delays run out before the scene goes.
    for (int i = 0; i < 5 && Thread::PendingSleeps() > 0; ++i) vt.wait(2000);
    ScoreSystem::ResetEverything();
    EffectsScene::TearDown();
  }

  /// An item of class T, a w x h box at `pos` in "Front".
  template <class T>
  std::shared_ptr<T> item(rt::Point pos, double w = 30, double h = 30) {
    auto p = std::make_shared<T>();
    drawBox(*p, w, h);
    p->Pos = pos;
    cam->Add(p, "Front");
    return p;
  }
  /// A bird or butterfly with the flapper's art at `pos` in "Front".
  template <class T>
  std::shared_ptr<T> creature(rt::Point pos) {
    auto c = std::make_shared<T>();
    c->setTimeline(creatureArt.timeline("Flapper"));
    c->Pos = pos;
    cam->Add(c, "Front");
    return c;
  }
  /// Puts the ladybug at `pos` with `velocity` and runs a frame, so that every box is placed
  /// on screen and the ladybug's last step (Shift) is zero.
  void placeBug(rt::Point pos, rt::Point velocity = {}) {
    if (!bug->Cam) cam->Add(bug, "Front");
    bug->Pos = pos;
    bug->Velocity = {};
    frame();
    bug->Pos = pos;
    bug->Velocity = velocity;
    bug->Shift = {};
    cam->UpdateCamItemPos(*bug);
  }
  [[nodiscard]] bool inScene(const GameObject& o) const {
    const auto all = cam->GetGameObjects();
    return std::any_of(all.begin(), all.end(), [&](const auto& p) { return p.get() == &o; }) && o.parent();
  }
  [[nodiscard]] static bool unlocked(const Achievement& a) { return !ScoreSystem::IsAchievementAvailabe(a); }
};

}  // namespace playtest
