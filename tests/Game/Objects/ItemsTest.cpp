// The items' own behaviours: flowers never move, the coin's hidden reveal, the fade of every
// item, and the 500 ms recharge of nets and teleports.

#include <gtest/gtest.h>

#include "Game/Objects/BasketBallNet.hpp"
#include "Game/Objects/CoinBin.hpp"
#include "Game/Objects/FlowerKinds.hpp"
#include "Game/Objects/HeartTeleport.hpp"
#include "Game/Objects/Present.hpp"
#include "PlayFixture.hpp"

namespace {

using Items = playtest::Play;

TEST_F(Items, AFlowerGivenAVelocityStaysWhereItIsAndItsHookNeverRuns) {
  auto f = item<SunFlower>({300, 200});
  f->Velocity = {5, 5};
  f->Acceleration = {1, 1};
  int hookRuns = 0;
  // The hook is set after the velocity and acceleration, and the count stays at 0 through all ten
  // frames.
  f->CreateUpdateObject().OnUpdate = [&] { ++hookRuns; };
  frames(10);
  EXPECT_EQ(f->Pos, (rt::Point{300, 200}));
  EXPECT_EQ(hookRuns, 0);
}

TEST_F(Items, EveryItemFadesInTenStepsOfTenMillisecondsThenLeavesTheScene) {
  std::vector<std::shared_ptr<PickableItem>> all{item<WhiteFlower>({100, 100}), item<Present>({200, 100}),
                                                 item<BasketBallNet>({300, 100})};
  // All three fades start at the same moment, so one clock checks them together. After step 3 each
  // alpha is about 0.7, and the tenth step removes the item.
  for (const auto& p : all) p->Disappear();
  for (int step = 1; step <= 9; ++step) {
    vt.wait(10);
    for (const auto& p : all) {
      EXPECT_TRUE(p->wasHit);
      // The tolerance allows for 0.1 having no exact binary form.
      EXPECT_NEAR(p->alpha(), 1 - 0.1 * step, 1e-9) << p->SelfClass() << " step " << step;
      EXPECT_TRUE(inScene(*p));
    }
  }
  vt.wait(10);
  for (const auto& p : all) EXPECT_FALSE(inScene(*p)) << p->SelfClass();
}

TEST_F(Items, AHiddenCoinIsInvisibleAndStillUntilHitThenPlaysItsRevealOnceAndFades) {
  rt::SymbolLibrary art;
  // Four frames, of which the last three change nothing: enough to give the reveal a length and a
  // last frame to stop on.
  art.loadText(R"({"symbols": {"Coin": {"class": "CoinBin", "frames": [
      {"content": [{"circle": [0, 0, 15], "fill": "#ffcc00"}]}, {"change": {}}, {"change": {}}, {"change": {}}]}}})",
               "coin.json");
  art.registerClass<CoinBin>("CoinBin");
  auto coin = std::dynamic_pointer_cast<CoinBin>(art.instantiate("Coin"));
  ASSERT_TRUE(coin);
  cam->Add(coin, "Front");
  frames(6);
  EXPECT_DOUBLE_EQ(coin->alpha(), 0);
  EXPECT_EQ(coin->currentFrame(), 1);
  EXPECT_FALSE(coin->isPlaying());

  // Done by hand, because no hit code runs in this test.
  coin->alpha(1);  // the ladybug shows it
  coin->Disappear();
  EXPECT_TRUE(coin->wasHit);
  frames(2);
  EXPECT_DOUBLE_EQ(coin->alpha(), 1);  // the reveal plays before any fade
  EXPECT_TRUE(coin->isPlaying());
  // Five frames in all exceed the three steps from frame 1 to 4, so a reveal that looped would be
  // caught on another frame.
  frames(3);
  EXPECT_EQ(coin->currentFrame(), 4);  // stopped on its last frame
  EXPECT_FALSE(coin->isPlaying());
  // Five steps of the fade bring alpha to 0.5 or less, and the next 60 ms cover the rest.
  vt.wait(55);
  EXPECT_LT(coin->alpha(), 0.6);
  vt.wait(60);
  EXPECT_FALSE(inScene(*coin));
}

TEST_F(Items, NetsAndTeleportsAreInertForFiveHundredMillisecondsAfterUse) {
  auto net = item<BasketBallNet>({100, 100});
  auto tele = item<HeartTeleport>({200, 100});
  EXPECT_TRUE(net->Charged);
  EXPECT_EQ(net->Life, 3);
  EXPECT_TRUE(tele->Charged);
  EXPECT_TRUE(tele->Exit.expired());
  net->Use();
  tele->Use();
  EXPECT_FALSE(net->Charged);
  EXPECT_FALSE(tele->Charged);
  // Waiting 499 ms and then 1 ms pins the recharge to exactly 500.
  vt.wait(499);
  EXPECT_FALSE(net->Charged);
  EXPECT_FALSE(tele->Charged);
  vt.wait(1);
  EXPECT_TRUE(net->Charged);
  EXPECT_TRUE(tele->Charged);
}

TEST_F(Items, ARechargeDueAfterItsObjectIsGoneDoesNothing) {
  auto net = item<BasketBallNet>({100, 100});
  net->Use();
  // Remove takes the net out of the scene and the reset drops the test's own pointer, while the
  // recharge started by Use is still pending.
  net->Remove();
  net.reset();
  vt.wait(600);  // would write into a destroyed net
  SUCCEED();
}

}  // namespace
