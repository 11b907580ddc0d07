// The keyboard around the dialogs: Escape is the topmost dialog's "no" (help closes), Enter its
// "yes"; in play with no dialog up Escape asks whether to quit, and asking again answers "no";
// the mute key goes on working.

#include "Game/UI/DialogKeys.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Engine/Sound/SndMixer.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Game/Objects/LevelFixture.hpp"
#include "Game/UI/ConfirmDlg.hpp"
#include "Game/UI/ConfirmQuitToLevels.hpp"
#include "Game/UI/HelpScreen.hpp"
#include "Game/UI/ScreenInput.hpp"
#include "Runtime/Events/KeyCode.hpp"
#include "Runtime/Services/Advertising.hpp"

namespace {

TEST(DialogKeys, EscapeIsTheTopmostDialogsNoAndEnterItsYes) {
  // A row opens its dialogs, presses one key and then asks expected, which reads the state left by
  // the key.
  struct Case {
    const char* what;
    std::function<void()> open;
    unsigned key;
    std::function<bool()> expected;
  };
  // The loop sets three entries before opening anything, and a wipe leaves one, so the size alone
  // tells the two apart.
  const auto progressKept = [] { return GameSession::GameProgress.size() == 3; };
  const Case cases[] = {
      {"help, Escape: closed", HelpScreen::Show, rt::keys::Escape, [] { return !HelpScreen::Visible; }},
      {"help, Enter: still up", HelpScreen::Show, rt::keys::Enter, [] { return HelpScreen::Visible; }},
      {"clear, Escape: no", ConfirmDlg::Show, rt::keys::Escape,
       [&] {
         // Closing is not enough: the progress must be intact and the achievement for answering
         // "no" must be won.
         return !ConfirmDlg::Visible && progressKept() &&
                !ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_WiseChoice);
       }},
      {"clear, Enter: yes", ConfirmDlg::Show, rt::keys::Enter,
       [] { return !ConfirmDlg::Visible && GameSession::GameProgress.size() == 1; }},
      {"help over clear, Escape: help only",
       [] {
         // The order matters: help is shown second and so is the topmost, and Escape must leave
         // the question beneath it open.
         ConfirmDlg::Show();
         HelpScreen::Show();
       },
       rt::keys::Escape, [] { return !HelpScreen::Visible && ConfirmDlg::Visible; }},
      {"nothing up, Escape: nothing", [] {}, rt::keys::Escape, [&] { return progressKept(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew in each pass, so progress, achievements and open dialogs do not carry over to the
    // next case.
    gametest::Game game{"dialog-keys"};
    game.start();
    GameSession::GameProgress = {0, 1, 2};
    c.open();
    screentest::pressKey(game, c.key);
    EXPECT_TRUE(c.expected());
  }
}

TEST(DialogKeys, TheMuteKeyStays) {
  gametest::Game game{"dialog-keys-mute"};
  game.start();
  HelpScreen::Show();
  // Compared with the state before the press, so the test does not depend on how the mixer starts.
  const int before = SoundSystem::Mixer->Mute();
  screentest::pressKey(game, 'M');
  EXPECT_NE(SoundSystem::Mixer->Mute(), before);
  EXPECT_TRUE(HelpScreen::Visible);
}

using leveltest::Level;

// Escape is pressed three times: it asks, answers "no", then asks again so that Enter has a
// question to say "yes" to.
TEST_F(Level, EscapeInPlayAsksToQuitAgainAnswersNoAndEnterLeaves) {
  start(2);
  ASSERT_TRUE(untilPlaying());
  screentest::pressKey(*game, rt::keys::Escape);
  EXPECT_TRUE(ConfirmQuitToLevels::Visible);
  EXPECT_TRUE(cam().paused);
  screentest::pressKey(*game, rt::keys::Escape);
  EXPECT_FALSE(ConfirmQuitToLevels::Visible);
  EXPECT_FALSE(cam().paused);
  EXPECT_TRUE(GameSession::currentLevel);
  screentest::pressKey(*game, rt::keys::Escape);
  ASSERT_TRUE(ConfirmQuitToLevels::Visible);
  screentest::pressKey(*game, rt::keys::Enter);
  EXPECT_FALSE(ConfirmQuitToLevels::Visible);
  EXPECT_FALSE(GameSession::currentLevel);
}

// The key that dismisses the card is used up by it: Escape must not ask to quit, M must not mute
// and Enter must not leave the level.
TEST_F(Level, AKeyThatClosesTheInterstitialDoesNothingElse) {
  start(1);  // level 1 asks for an interstitial as play begins
  ASSERT_TRUE(runUntil([] { return GameSession::gameState == GameState::Playing; }));
  rt::Advertising& ads = *game->root->Ads();
  // Escape goes first because it meets the card that level 1 brings up itself; the other two keys
  // need a card of their own.
  for (const unsigned key : {rt::keys::Escape, unsigned('M'), rt::keys::Enter}) {
    SCOPED_TRACE(key);
    if (key != rt::keys::Escape) game->root->showAdd();  // the next card
    // Waits for the card to be up, since a key pressed too early would go to the game.
    ASSERT_TRUE(runUntil([&] { return ads.showing(); }, 5000));
    const int muted = SoundSystem::Mixer->Mute();
    screentest::pressKey(*game, key);
    EXPECT_FALSE(ads.showing());
    EXPECT_FALSE(ConfirmQuitToLevels::Visible);
    EXPECT_FALSE(cam().paused);
    EXPECT_EQ(SoundSystem::Mixer->Mute(), muted);
    EXPECT_TRUE(GameSession::currentLevel);
  }
  // With the card gone the keys are the game's again.
  screentest::pressKey(*game, rt::keys::Escape);
  // The same Escape that merely closed a card in the loop now asks to quit, which shows the keys
  // are not blocked for good.
  EXPECT_TRUE(ConfirmQuitToLevels::Visible);
}

}  // namespace
