// The water splashes: short actors that play "start" once where they were added, at depth 6,
// and go, sooner when the game leaves play and results.

#include <gtest/gtest.h>

#include <algorithm>

#include "Game/Particles/EffectsFixture.hpp"
#include "Game/Particles/Splash.hpp"

namespace {

using Splashes = effectstest::EffectsScene;

// True only when the camera lists this very object, compared by address, and it still has a
// display parent. The caller must keep its own shared_ptr, since the object is still read after it
// has left the scene.
bool inScene(const Camera2D& cam, const GameObject& o) {
  const auto all = cam.GetGameObjects();
  return std::any_of(all.begin(), all.end(), [&](const auto& p) { return p.get() == &o; }) && o.parent();
}

TEST_F(Splashes, AMediumSplashShowsAtFourFifthsAndDepthSixWhateverWasSetBefore) {
  auto s = std::make_shared<SplashMed>();
  // Depth 3 differs from Splash::Depth on purpose: the check after Add shows that adding the
  // splash overrides a depth set earlier.
  s->LayerDepth(3);
  s->Pos = {300, 530};
  cam->Add(s, "Back");
  EXPECT_EQ(s->LayerDepth(), Splash::Depth);
  EXPECT_DOUBLE_EQ(s->UniformScale, 0.8);
  EXPECT_EQ(s->AnimState(), "start");
  frame();
  EXPECT_DOUBLE_EQ(s->scaleX(), 0.8);

  auto big = std::make_shared<SplashBig>();
  cam->Add(big, "Back");
  EXPECT_EQ(big->LayerDepth(), Splash::Depth);
  EXPECT_DOUBLE_EQ(big->UniformScale, 1);
}

// "start" runs 50 ms a frame through the art's frames, once.
TEST_F(Splashes, ASplashPlaysOnceAndRemovesItselfUnlessTheGameLeavesPlayAndResults) {
  struct Case {
    const char* name;
    int state;
    bool playsOut;
  };
  const Case cases[] = {
      {"playing", GameState::Playing, true},
      {"results", GameState::Results, true},
      {"stopped", GameState::Stopped, false},
      {"main menu", GameState::MainMenu, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSession::gameState = c.state;
    auto s = std::make_shared<SplashBig>();
    cam->Add(s, "Back");
    const AnimStateRecord& start = s->AnimStates.at("start");
    // EndFrame is inclusive, hence the + 1. Art running from frame 1 to 10 would give 10 * 50 =
    // 500 ms, the shortest run the next check accepts.
    const int runMs = (start.EndFrame - start.StartFrame + 1) * 50;
    EXPECT_GE(runMs, 500);
    // One tick is enough to remove a splash outside play and results, so those cases end here.
    frame();
    EXPECT_EQ(inScene(*cam, *s), c.playsOut);
    if (!c.playsOut) continue;
    // A tick is 25 ms. For a 500 ms run, 20 ticks, this adds 17 to the one above: at 450 ms the
    // splash must still be there. The 3 ticks further down bring it to 525 ms, just past the end.
    frames(runMs / 25 - 3);
    EXPECT_TRUE(inScene(*cam, *s));
    EXPECT_EQ(s->currentFrame(), start.EndFrame - 1);
    frames(3);
    EXPECT_FALSE(inScene(*cam, *s));
  }
}

TEST_F(Splashes, AtPutsASplashInTheLayerOfTheObjectThatMadeIt) {
  auto fish = add({250, 560}, "Front");
  auto s = Splash::At<SplashMed>(*fish, {250, 530}, true);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->layerName, "Front");
  EXPECT_EQ(s->Pos, rt::Point(250, 530));
  // The true passed to At mirrors the splash through a negative x scale. After a frame only the
  // sign is checked, because a medium splash is also scaled down.
  EXPECT_EQ(s->Scale.x, -1);
  frame();
  EXPECT_LT(s->scaleX(), 0);

  // This object was never added to a camera, so there is no layer to put a splash in and At
  // returns null.
  const GameObject loose;
  EXPECT_EQ(Splash::At<SplashBig>(loose, {0, 540}), nullptr);
}

}  // namespace
