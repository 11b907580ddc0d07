// The game's art and its classes: every gameplay symbol becomes an object of its class, the
// actors find the labels of their states, the hidden coin starts invisible, and the pig finds
// its grab zone.

#include "Game/GameClasses.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "Game/Decors/Land.hpp"
#include "Game/Decors/Sky.hpp"
#include "Game/Objects/Bird.hpp"
#include "Game/Objects/Butterfly.hpp"
#include "Game/Objects/CoinBin.hpp"
#include "Game/Objects/Fish.hpp"
#include "Game/Objects/FlowerKinds.hpp"
#include "Game/Objects/HeartTeleport.hpp"
#include "Game/Objects/Pig.hpp"
#include "Game/Objects/Present.hpp"
#include "Game/Objects/Seagull.hpp"
#include "Runtime/Symbols/SymbolLibrary.hpp"
#include "Support/TestPaths.hpp"

namespace {

// The library is filled from the source tree's own symbol files and then given the game's classes,
// so these tests fail when art and code drift apart, not only when one of them is wrong.
struct GameClasses : ::testing::Test {
  rt::SymbolLibrary art;
  void SetUp() override {
    art.loadDirectory(testsupport::sourceDir() / "assets" / "symbols");
    RegisterGameObjectClasses(art);
  }
  template <class T>
  std::shared_ptr<T> make(std::string_view symbol) {
    // The cast gives null both for a symbol made as another class and for no object at all. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value, so
    // callers assert the pointer before they use it.
    auto o = std::dynamic_pointer_cast<T>(art.instantiate(symbol));
    EXPECT_TRUE(o) << symbol << " is not made as its class";
    return o;
  }
};

TEST_F(GameClasses, EveryGameplaySymbolIsMadeAsItsClass) {
  struct Case {
    const char* symbol;
    const char* className;
  };
  // Two symbols differ from their class: HiddenCoin is made as CoinBin, and BossBird shares the
  // class Bird.
  const Case cases[] = {
      {"WhiteFlower", "WhiteFlower"},
      {"BlueFlower", "BlueFlower"},
      {"OrangeFlower", "OrangeFlower"},
      {"PinkFlower", "PinkFlower"},
      {"VioletFlower", "VioletFlower"},
      {"SunFlower", "SunFlower"},
      {"ShineFlower", "ShineFlower"},
      {"Present", "Present"},
      {"BasketBallNet", "BasketBallNet"},
      {"HiddenCoin", "CoinBin"},
      {"HeartTeleport", "HeartTeleport"},
      {"Bird", "Bird"},
      {"BossBird", "Bird"},
      {"Butterfly", "Butterfly"},
      {"Fish", "Fish"},
      {"Seagull", "Seagull"},
      {"Pig", "Pig"},
      {"Sky", "Sky"},
      {"Land", "Land"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    auto o = art.instantiate(c.symbol);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->className(), c.className);
    // An object with nothing drawn in it would have no width.
    EXPECT_GT(o->width(), 0);
  }
}

TEST_F(GameClasses, CreaturesFindTheirFlyingFramesAndThePigItsGrabZone) {
  for (const char* symbol : {"Bird", "BossBird", "Butterfly"}) {
    SCOPED_TRACE(symbol);
    // Casting to the shared base lets one loop check both kinds of bird and the butterfly.
    auto c = make<FlyingCreature>(symbol);
    ASSERT_TRUE(c);
    c->SetAnimState("fly");  // throws without the labels
    const auto& fly = c->AnimStates.at("fly");
    // A state with one frame would have equal ends, so this asks for at least two.
    EXPECT_GT(fly.EndFrame, fly.StartFrame);  // smooth flapping, not a still
  }
  auto pig = make<Pig>("Pig");
  ASSERT_TRUE(pig);
  EXPECT_TRUE(pig->colArea);
}

TEST_F(GameClasses, TheHiddenCoinIsPlacedInvisibleAndStill) {
  auto coin = make<CoinBin>("HiddenCoin");
  ASSERT_TRUE(coin);
  EXPECT_DOUBLE_EQ(coin->alpha(), 0);
  // Frames count from 1, so this is the first one.
  EXPECT_EQ(coin->currentFrame(), 1);
  EXPECT_FALSE(coin->isPlaying());
  EXPECT_GT(coin->totalFrames(), 4);  // a reveal that plays, not a pop
}

}  // namespace
