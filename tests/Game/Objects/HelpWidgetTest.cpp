// The hint card of a layout and the overlay of the opening pan, in a level started as the
// program starts it: the card stays put on the screen while the camera pans and keeps tapping;
// it is neither a thing to hit nor the top of the level; the overlay names the level during
// the pan and is gone when play begins.

#include "Game/Objects/HelpWidget.hpp"

#include <gtest/gtest.h>

#include "Game/Objects/LevelFixture.hpp"
#include "Runtime/Display/TextField.hpp"

namespace {

using leveltest::Level;

// Level 7: the card above the only flower, so that it would be the top of the level if it
// counted as one.
const char* kCardAboveFlower = R"({
  "Level8": {"children": [{"symbol": "HelpWidget", "x": 600, "y": 100},
                          {"symbol": "WhiteFlower", "x": 400, "y": 250}]}
})";

/// The overview's overlay on the root, found by its level title; null when none is shown.
rt::MovieClip* overlay() {
  for (const auto& child : GameSession::game->children())
    if (auto* clip = dynamic_cast<rt::MovieClip*>(child.get()); clip && clip->getChildByName("levelLbl")) return clip;
  return nullptr;
}

TEST_F(Level, TheHintCardStaysOnTheScreenWhileThePanScrollsTheSkyAndIsNoThingToHit) {
  start(7, kCardAboveFlower, {0, 1, 2, 3, 4, 5, 6});
  const auto cards = cam().GetGameObjects<HelpWidget>();
  ASSERT_EQ(cards.size(), 1u);
  HelpWidget& card = *cards.front();
  EXPECT_EQ(card.layerName, "Front");
  EXPECT_TRUE(card.PosLock);
  EXPECT_DOUBLE_EQ(level().HighestObjectPos(), 250) << "the card is not the top of the level";
  EXPECT_EQ(level().flowersBin.size(), 1u);
  EXPECT_TRUE(level().butterflyBin.empty());
  EXPECT_TRUE(level().teleports.empty());

  // During the pan the scene scrolls under the card.
  ASSERT_TRUE(runUntil([] { return cam().Pos.y <= -49; }, 3000)) << "up to 300 above the flower";
  EXPECT_DOUBLE_EQ(card.x(), 600);
  EXPECT_DOUBLE_EQ(card.y(), 100);
  EXPECT_EQ(card.AnimState(), "tap");
  const int frameBefore = card.currentFrame();
  game->run(200);
  EXPECT_NE(card.currentFrame(), frameBefore) << "the finger keeps tapping";

  ASSERT_TRUE(untilPlaying());
  EXPECT_DOUBLE_EQ(card.y(), 100);
}

TEST_F(Level, TheOverviewOverlayNamesTheLevelDuringThePanAndGoesWhenPlayBegins) {
  start(7, kCardAboveFlower, {0, 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(overlay(), nullptr) << "shown only once the start-up delay is over";
  game->run(600);
  rt::MovieClip* shown = overlay();
  ASSERT_NE(shown, nullptr);
  const auto* title = dynamic_cast<const rt::TextField*>(shown->getChildByName("levelLbl"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Level 7");
  ASSERT_TRUE(untilPlaying());
  EXPECT_EQ(overlay(), nullptr);
}

}  // namespace
