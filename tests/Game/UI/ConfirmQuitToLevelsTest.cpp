// The quit question over a level in play: the quit button pauses the level and asks once, "no"
// lets play go on exactly where it stopped, "yes" leaves for the level selection without a
// score; outside play the button asks nothing.

#include "Game/UI/ConfirmQuitToLevels.hpp"

#include <gtest/gtest.h>

#include "Engine/Sound/SoundSystem.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/Objects/LevelFixture.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Game/UI/ScreenInput.hpp"

namespace {

struct QuitDialog : leveltest::Level {
  /// A press on the level's quit button where it is on screen.
  void pressQuit() {
    const rt::Point at = level().quitBtninF->localToGlobal({0, 0});
    stage().pointerMove(at.x, at.y);
    stage().pointerDown(at.x, at.y);
    stage().pointerUp(at.x, at.y);
  }
  /// Level 2 (no interstitial at its start) in play with the ladybug in mid-flight.
  void inFlight() {
    start(2);
    ASSERT_TRUE(untilPlaying());
    throwAt({250, 120});
    game->run(600);
    ASSERT_TRUE(bug());
  }
};

TEST_F(QuitDialog, NoResumesThePlayExactlyWhereItWasPaused) {
  inFlight();
  pressQuit();
  ASSERT_TRUE(ConfirmQuitToLevels::Visible);
  EXPECT_TRUE(cam().paused);
  EXPECT_EQ(GameSession::game->children().back(), ConfirmQuitToLevels::instance) << "on top of everything";
  const rt::Point bugAt = bug()->Pos, velocity = bug()->Velocity, boatAt = level().boat->Pos;

  game->run(3000);
  pressQuit();  // the question is up: asked once, and the level stays paused
  game->frame();
  EXPECT_TRUE(cam().paused);
  int dialogs = 0;
  for (const auto& child : GameSession::game->children())
    dialogs += dynamic_cast<ConfirmQuitToLevels*>(child.get()) != nullptr;
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(bug()->Pos, bugAt);
  EXPECT_EQ(level().boat->Pos, boatAt);

  screentest::clickOn(stage(), *ConfirmQuitToLevels::instance->noBtn);
  EXPECT_FALSE(ConfirmQuitToLevels::Visible);
  EXPECT_FALSE(ConfirmQuitToLevels::instance);
  EXPECT_FALSE(cam().paused);
  EXPECT_EQ(bug()->Pos, bugAt);
  EXPECT_EQ(bug()->Velocity, velocity);
  EXPECT_EQ(GameSession::gameState, GameState::Playing);
  game->frame();
  EXPECT_NE(bug()->Pos, bugAt) << "the flight goes on";
  ASSERT_TRUE(untilHome()) << "and the throw ends as any other";
}

TEST_F(QuitDialog, YesLeavesForTheLevelSelectionWithoutAScore) {
  inFlight();
  const auto progress = GameSession::GameProgress;
  pressQuit();
  ASSERT_TRUE(ConfirmQuitToLevels::Visible);
  screentest::clickOn(stage(), *ConfirmQuitToLevels::instance->yesBtn);
  EXPECT_FALSE(ConfirmQuitToLevels::Visible);
  EXPECT_FALSE(GameSession::currentLevel);
  EXPECT_EQ(GameSession::gameState, GameState::Stopped);
  EXPECT_FALSE(cam().paused);
  EXPECT_TRUE(LevelsScreen::instance) << "the level selection comes next";
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::music_IntroLevels));
  EXPECT_FALSE(ScoreSystem::MaxScores) << "no score is recorded";
  EXPECT_EQ(GameSession::GameProgress, progress);
}

TEST_F(QuitDialog, TheQuitButtonAsksNothingBeforePlayBegins) {
  start(2);
  game->run(1000);  // the overview
  pressQuit();
  EXPECT_FALSE(ConfirmQuitToLevels::Visible);
  EXPECT_FALSE(cam().paused);
}

}  // namespace
