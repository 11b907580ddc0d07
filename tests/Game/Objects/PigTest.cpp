// Ormund's pig: it grabs the ladybug once, carries it to above the nearest flower, throws it at
// that flower half a second after stopping, and climbs away a second later; with no flower it
// heads for the middle of the screen; at the screen's edge it lets go early.

#include "Game/Objects/Pig.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Tools/Camera2D.hpp"
#include "Game/GameClasses.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSettings.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/FlowerKinds.hpp"
#include "Game/Objects/LadyBug.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"

namespace {

struct PigGame : ::testing::Test {
  gametest::Game game{"pig"};
  std::shared_ptr<Pig> pig;
  std::shared_ptr<LadyBug> bug;

  void SetUp() override {
    game.start();
    RegisterGameObjectClasses(game.app->symbols());
    GameSession::gameState = GameState::Playing;
    pig = std::dynamic_pointer_cast<Pig>(game.app->symbols().instantiate("Pig"));
    ASSERT_TRUE(pig);
    ASSERT_TRUE(pig->colArea);
    pig->LayerDepth(30);
    GameSettings::Cam->Add(pig, "Back");
    bug = std::make_shared<LadyBug>();
    bug->SetAnimState("fly");
    // Held still of its own, so that where it is shows where the pig put it.
    bug->Acceleration = {};
    bug->Velocity = {};
    GameSettings::Cam->Add(bug, "Back");
  }
  void TearDown() override {
    if (pig) pig->Remove();
    if (bug) bug->Remove();
  }
  /// The pig grabs the ladybug where it is now.
  void grab() {
    pig->target = bug;
    pig->Goto();
  }
  /// Frames until `done` holds, at most `ms`; false if it never did.
  template <class F>
  bool runUntil(F done, double ms = 20000) {
    for (double t = 0; t < ms; t += 25) {
      if (done()) return true;
      game.frame();
    }
    return done();
  }
};

TEST_F(PigGame, EveryPigEntersFromTheLeftHighUpFlyingRight) {
  EXPECT_EQ(pig->Pos, (rt::Point{-100, -500}));
  EXPECT_EQ(pig->Velocity, (rt::Point{2, 0}));
  EXPECT_FALSE(pig->destination);
  EXPECT_FALSE(pig->droppingBug);
}

TEST_F(PigGame, APigCarriesTheLadybugToTheNearestFlowerAndThrowsItThere) {
  auto nearFlower = std::make_shared<WhiteFlower>();
  nearFlower->Pos = {500, -300};
  auto farFlower = std::make_shared<BlueFlower>();
  farFlower->Pos = {700, 300};
  GameSettings::Cam->Add(nearFlower, "Front");
  GameSettings::Cam->Add(farFlower, "Front");
  pig->Pos = {200, -500};
  grab();
  ASSERT_TRUE(pig->destination);
  EXPECT_EQ(*pig->destination, nearFlower->Pos);
  EXPECT_DOUBLE_EQ(pig->Velocity.x, 2.5 * 300 / std::hypot(300, 200));
  game.frame();
  EXPECT_TRUE(bug->transported);
  EXPECT_DOUBLE_EQ(bug->Pos.y, pig->Pos.y + Pig::CarryOffset);
  EXPECT_DOUBLE_EQ(bug->Pos.x, pig->Pos.x);
  EXPECT_EQ(bug->LayerDepth(), pig->LayerDepth() + 1);

  // A second grab changes nothing.
  const rt::Point heading = pig->Velocity;
  pig->Goto();
  EXPECT_EQ(pig->Velocity, heading);

  ASSERT_TRUE(runUntil([&] { return pig->droppingBug; }));
  EXPECT_LT(std::abs(pig->Pos.x - 500), Pig::DropWithin);
  EXPECT_DOUBLE_EQ(pig->Velocity.x, 0);
  EXPECT_TRUE(bug->transported);  // still held for half a second
  game.run(450);
  EXPECT_TRUE(pig->target);
  game.run(75);
  EXPECT_FALSE(pig->target);
  EXPECT_FALSE(bug->transported);
  EXPECT_TRUE(bug->thrownByPig);
  EXPECT_DOUBLE_EQ(bug->Acceleration.y, GameConst::Gravity);
  EXPECT_NEAR(bug->Velocity.length(), Pig::ThrowSpeed, 1e-6);
  EXPECT_GT(bug->Velocity.y, 0);  // down at the flower below
  EXPECT_DOUBLE_EQ(pig->Velocity.y, 0);
  game.run(1025);
  EXPECT_DOUBLE_EQ(pig->Velocity.y, -3);  // climbing away
  ASSERT_TRUE(runUntil([&] { return GameSettings::Cam->GetGameObjects<Pig>().empty(); }));
  EXPECT_LT(pig->Pos.y, -1200);
}

TEST_F(PigGame, WithNoFlowerLeftThePigHeadsForTheMiddleAndThrowsAlongItsOwnHeight) {
  pig->Pos = {100, -400};
  grab();
  ASSERT_TRUE(pig->destination);
  EXPECT_EQ(*pig->destination, (rt::Point{400, -400}));
  EXPECT_DOUBLE_EQ(pig->Velocity.x, 2.5);
  ASSERT_TRUE(runUntil([&] { return !pig->target; }));
  EXPECT_NEAR(std::abs(bug->Velocity.x), Pig::ThrowSpeed, 0.5);
}

TEST_F(PigGame, APigCarryingTheLadybugPastX790LetsGoThere) {
  auto flower = std::make_shared<SunFlower>();
  flower->Pos = {900, -500};
  GameSettings::Cam->Add(flower, "Front");
  pig->Pos = {700, -500};
  grab();
  ASSERT_TRUE(runUntil([&] { return pig->droppingBug; }));
  EXPECT_GT(pig->Pos.x, 790);
  EXPECT_LT(pig->Pos.x, 800);
  ASSERT_TRUE(runUntil([&] { return bug->thrownByPig; }, 1000));
}

}  // namespace
