// The speaker badge: on the stage above the game while the sound is off, whoever turned it off,
// and never in the pointer's way.

#include "Game/UI/MuteBadge.hpp"

#include <gtest/gtest.h>

#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Game/UI/ScreenInput.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Display/Stage.hpp"

namespace {

MuteBadge* badgeOn(const rt::Stage& stage) {
  for (const auto& child : stage.children())
    if (auto* badge = dynamic_cast<MuteBadge*>(child.get())) return badge;
  return nullptr;
}

TEST(MuteBadge, ShowsWhileMutedAboveTheGameAndLetsThePointerThrough) {
  gametest::Game game{"mute-badge"};
  Main& root = game.start();
  game.frame();
  rt::Stage& stage = game.app->stage();
  MuteBadge* badge = badgeOn(stage);
  ASSERT_TRUE(badge);
  EXPECT_GT(stage.getChildIndex(*badge), stage.getChildIndex(root)) << "above the game";
  EXPECT_FALSE(badge->visible());

  screentest::pressKey(game, 'M');
  EXPECT_TRUE(badge->visible());
  rt::DisplayObject* hit = stage.hitTarget({MuteBadge::X, MuteBadge::Y});
  EXPECT_FALSE(hit == badge || badge->contains(*hit)) << "the pointer reaches what lies beneath";
  screentest::pressKey(game, 'M');
  EXPECT_FALSE(badge->visible());

  // The mixer muted by anything else shows it too.
  SoundSystem::Mixer->Mute(1);
  game.frame();
  EXPECT_TRUE(badge->visible());
}

}  // namespace
