// The creatures' own behaviours: birds and butterflies flapping out of step and bobbing, the
// butterfly's walls, jumping fish with their splashes and their life, seagulls crossing.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/GameState.hpp"
#include "Game/Objects/Bird.hpp"
#include "Game/Objects/Butterfly.hpp"
#include "Game/Objects/Fish.hpp"
#include "Game/Objects/Seagull.hpp"
#include "Game/Particles/Splash.hpp"
#include "Main.hpp"
#include "PlayFixture.hpp"

namespace {

using Creatures = playtest::Play;

template <class T>
int countOf(const Camera2D& cam) {
  return static_cast<int>(cam.GetGameObjects<T>().size());
}

TEST_F(Creatures, BirdsAndButterfliesStartFlappingWithinASecondAndBobWithoutDrifting) {
  auto bird = creature<Bird>({300, 200});
  auto fly = creature<Butterfly>({500, 200});
  EXPECT_EQ(bird->AnimState(), "initialState");
  EXPECT_EQ(bird->Life, 1);
  vt.wait(1001);
  EXPECT_EQ(bird->AnimState(), "fly");
  EXPECT_EQ(fly->AnimState(), "fly");
  EXPECT_EQ(bird->AnimStates.at("fly").Speed, 200);
  EXPECT_TRUE(bird->AnimStates.at("fly").Loop);
  double lowest = 1e9, highest = -1e9;
  for (int i = 0; i < 80; ++i) {
    frame();
    lowest = std::min(lowest, bird->Pos.y);
    highest = std::max(highest, bird->Pos.y);
    EXPECT_DOUBLE_EQ(bird->Pos.x, 300);
  }
  EXPECT_GT(highest - lowest, 1);   // a gentle bob...
  EXPECT_LT(highest - lowest, 20);  // ...not a flight
}

TEST_F(Creatures, AButterflyTurnsBackAtTheWallsOfTheScreen) {
  auto fly = creature<Butterfly>({30, 200});
  fly->Velocity = {-5, 0};
  frame();
  EXPECT_DOUBLE_EQ(fly->Pos.x, fly->width() / 2);
  EXPECT_DOUBLE_EQ(fly->Velocity.x, 5);
  fly->Pos.x = 790;
  frame();
  EXPECT_DOUBLE_EQ(fly->Pos.x, 800 - fly->width() / 2);
  EXPECT_DOUBLE_EQ(fly->Velocity.x, -5);
}

TEST_F(Creatures, ABirdGoesInFeathersAndFadesOnItsLastLife) {
  auto bird = creature<Bird>({300, 200});
  const std::size_t systems = registry.Systems().size();
  bird->Disappear();
  EXPECT_EQ(registry.Systems().size(), systems + 1);
  vt.wait(50);
  EXPECT_NEAR(bird->alpha(), 0.5, 1e-9);
  vt.wait(60);
  EXPECT_FALSE(inScene(*bird));
}

// A fish thrown up from the water at (x, 570) under gravity, as the spawner does.
std::shared_ptr<Fish> jump(Creatures& t, double x, double vx, double scale = 1) {
  auto f = std::make_shared<Fish>();
  f->graphics().beginFill(0x66AAFF);
  f->graphics().drawRect(-20, -8, 40, 16);
  f->graphics().endFill();
  f->Pos = {x, 570};
  f->Velocity = {vx, -6};
  f->Acceleration = {0, 0.08};
  f->Scale = {scale, vx > 0 ? -scale : scale};
  t.cam->Add(f, "Back");
  return f;
}

TEST_F(Creatures, AFishPointsAlongItsFlightAndSplashesOnceWhenItFallsBackIn) {
  struct Case {
    const char* name;
    double x;
    double scale;
    bool splashes;
    bool big;
  };
  const Case cases[] = {
      {"small fish on screen", 400, 1, true, false},
      {"big fish on screen", 400, 3, true, true},
      {"small fish off screen", -400, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = jump(*this, c.x, -1, c.scale);
    const int medBefore = countOf<SplashMed>(*cam), bigBefore = countOf<SplashBig>(*cam);
    bool turned = false;
    int splashes = 0;
    // Registered with the camera (an off-screen fish is culled: off the display, still there).
    auto registered = [&] { return countOf<Fish>(*cam) > 0; };
    for (int i = 0; i < 200 && registered(); ++i) {
      frame();
      if (!registered()) break;
      EXPECT_NEAR(f->Rotation, 180 + std::atan2(f->Velocity.y, f->Velocity.x) * 57.2, 1e-9);
      turned = turned || f->Velocity.y > 0;
      const int now = countOf<SplashMed>(*cam) - medBefore + countOf<SplashBig>(*cam) - bigBefore;
      if (now > splashes) {
        EXPECT_GT(f->Pos.y, Fish::SplashDepth);
        splashes = now;
      }
    }
    EXPECT_TRUE(turned);
    EXPECT_FALSE(registered());  // gone below y 650
    EXPECT_GT(f->Pos.y, Fish::BottomY);
    EXPECT_EQ(f->splash, c.splashes);
    EXPECT_EQ(splashes, c.splashes ? 1 : 0);
    EXPECT_EQ(countOf<SplashBig>(*cam) - bigBefore, c.big ? 1 : 0);
    frames(40);  // the splash plays out
  }
}

TEST_F(Creatures, AFishLivesFiveSecondsAtMostAndGoesAtOnceOutsidePlayAndResults) {
  auto hanging = jump(*this, 400, 1);
  hanging->Acceleration = {};
  hanging->Velocity = {};
  frame();
  vt.wait(4900);
  EXPECT_TRUE(inScene(*hanging));
  vt.wait(100);
  EXPECT_FALSE(inScene(*hanging));

  GameSession::gameState = GameState::Results;
  auto results = jump(*this, 400, 1);
  frame();
  EXPECT_TRUE(inScene(*results));
  GameSession::gameState = GameState::Stopped;
  frame();
  EXPECT_FALSE(inScene(*results));
}

TEST_F(Creatures, ASeagullIsRemovedOnlyBeyondTheSideItFliesTo) {
  auto gull = [&](double x, double vx) {
    auto g = std::make_shared<Seagull>();
    playtest::drawBox(*g, 40, 20);
    g->Pos = {x, 100};
    g->Velocity = {vx, 0};
    cam->Add(g, "Back");
    return g;
  };
  auto leaving = gull(-30, -1);  // 2.5 units a frame to the left, 40 wide
  auto arriving = gull(-30, 1);  // coming in from the left
  frames(4);                     // x -40: not yet beyond one width
  EXPECT_TRUE(inScene(*leaving));
  frame();
  EXPECT_FALSE(inScene(*leaving));
  EXPECT_TRUE(inScene(*arriving));
  arriving->Pos.x = 838;
  frame();  // 840.5: just beyond the right edge and its width
  EXPECT_FALSE(inScene(*arriving));
}

}  // namespace
