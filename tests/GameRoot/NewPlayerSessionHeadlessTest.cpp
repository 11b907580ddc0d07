// A new player's first session, headless on the virtual clock with the pointer scripted onto
// what the screens show: the menu, play, the level selection, level 1 built, its interstitial
// closed, the quit button, "no" (the level goes on), the quit button again, "yes", the rating
// prompt put off, and back on the level selection with the menus' music. The state dump names
// the screen at every step, and a picture of each screen is kept for looking at.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Verlet/VerletPoint.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/Hero.hpp"
#include "Game/Objects/LadyBug.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/ConfirmQuitToLevels.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Game/UI/MainMenu.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Services/CardDialog.hpp"
#include "Support/TestPaths.hpp"

namespace {

struct NewPlayerSession : ::testing::Test {
  gametest::Game game{"new-player-session"};
  Main& root = game.start();
  rt::Stage& stage = game.app->stage();

  std::string screen() {
    const auto s = game.app->state()["screen"];
    return s.is_string() ? s.get<std::string>() : "none";
  }
  /// A press and a release on the middle of what `d` draws, a frame apart, as a finger does.
  void tap(const rt::DisplayObject& d) {
    const rt::Rect r = d.getBounds(nullptr);
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage.pointerMove(x, y);
    stage.pointerDown(x, y);
    game.frame();
    stage.pointerUp(x, y);
    game.frame();
  }
  /// The hero may throw and no ladybug is out.
  static bool thrownAndHome() {
    return GameSession::currentLevel && GameSession::currentLevel->hero->CanThrow() &&
           GameSettings::Cam->GetGameObjects<LadyBug>().empty();
  }
  /// The card over the game (an interstitial, the rating prompt), or null.
  rt::CardDialog* card() {
    for (const auto& c : stage.children())
      if (auto* d = dynamic_cast<rt::CardDialog*>(c.get())) return d;
    return nullptr;
  }
  bool runUntil(const std::function<bool()>& done, double limitMs) {
    for (double t = 0; t < limitMs && !done(); t += 25) game.frame();
    return done();
  }
  void picture(const std::string& name) { EXPECT_TRUE(game.app->screenshot((shots / (name + ".png")).string())); }
  const std::filesystem::path shots = testsupport::freshDir("new-player-session-shots");
};

}  // namespace

TEST_F(NewPlayerSession, MenuPlayLevelOneQuitNoQuitYesAndBackToTheSelection) {
  ASSERT_EQ(screen(), "MainMenu");
  game.run(3000);  // the welcome has come and the menu's bay moves
  picture("1-menu");

  tap(*MainMenu::instance->playBtn);
  ASSERT_EQ(screen(), "LevelsScreen");
  EXPECT_FALSE(MainMenu::instance);
  game.run(1000);  // the columns settle under their birds
  picture("2-levels");

  ASSERT_FALSE(LevelsScreen::Levels.empty());
  tap(*LevelsScreen::Levels.front());
  ASSERT_TRUE(GameSession::currentLevel) << "level 1 is open to a new player";
  EXPECT_EQ(GameSession::currentLevel->Index, 1);
  game.run(150);
  EXPECT_FALSE(LevelsScreen::instance) << "the selection goes 100 ms after the level is built";
  EXPECT_EQ(screen(), "Level");
  ASSERT_TRUE(runUntil([] { return GameSession::gameState == GameState::Playing; }, 10000)) << "the overview ends";

  // Level 1 asks for an interstitial as play begins; the player closes it.
  ASSERT_TRUE(runUntil([&] { return card() != nullptr; }, 3000)) << "the interstitial of level 1";
  picture("3-level-interstitial");
  tap(*card()->buttons().front());
  EXPECT_EQ(card(), nullptr);
  // The card keeps its press to itself: closing it throws nothing.
  game.run(500);
  EXPECT_TRUE(thrownAndHome()) << "the release on the card's button reached the level";
  picture("4-level");

  // The quit button asks first, and the level stands still while it asks.
  BasicLevel* level = GameSession::currentLevel.get();
  tap(*level->quitBtninF);
  ASSERT_EQ(screen(), "ConfirmQuitToLevels");
  ASSERT_TRUE(ConfirmQuitToLevels::instance);
  EXPECT_TRUE(GameSettings::Cam->paused);
  game.run(2000);  // the question has slid in
  picture("5-quit-question");

  // "No": play goes on where it stopped.
  tap(*ConfirmQuitToLevels::instance->noBtn);
  EXPECT_FALSE(GameSettings::Cam->paused);
  EXPECT_EQ(GameSession::currentLevel.get(), level);
  EXPECT_EQ(GameSession::gameState, GameState::Playing);
  game.run(500);
  EXPECT_EQ(screen(), "Level");

  // Asked again, "yes": the level goes and the selection comes back with the menus' music.
  tap(*level->quitBtninF);
  ASSERT_EQ(screen(), "ConfirmQuitToLevels");
  game.run(2000);
  tap(*ConfirmQuitToLevels::instance->yesBtn);
  EXPECT_FALSE(GameSession::currentLevel);
  EXPECT_FALSE(GameSettings::Cam->paused);
  game.run(500);
  EXPECT_EQ(screen(), "LevelsScreen");
  ASSERT_TRUE(LevelsScreen::instance);
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::music_IntroLevels));
  EXPECT_EQ(GameSession::GameProgress, std::vector<int>{0}) << "a quit level is not completed";

  // The first level of the run gone, the game asks once for a rating; "later" closes it.
  ASSERT_NE(card(), nullptr);
  picture("6-rating");
  ASSERT_EQ(card()->buttons().size(), 2u);
  tap(*card()->buttons().back());
  EXPECT_EQ(card(), nullptr);
  EXPECT_EQ(screen(), "LevelsScreen");
  picture("7-levels-again");
}
