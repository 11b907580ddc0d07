// The clear-progress question: "no" keeps every level and score and is a wise move, "yes"
// wipes the progress and saves the wiped record; it is asked once however often it is opened.

#include "Game/UI/ConfirmDlg.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Game/UI/BasicButton.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Game/UI/MainMenu.hpp"
#include "Game/UI/ScreenInput.hpp"
#include "Kit/GameFixture.hpp"

namespace {

// Starts each test from a game with three levels of progress and a score of 120, already saved, so
// that both answers have something to keep or to wipe.
struct ClearDialog : ::testing::Test {
  gametest::Game game{"confirm-dlg"};
  Main& root = game.start();
  rt::Stage& stage = game.app->stage();

  void SetUp() override {
    GameSession::GameProgress = {0, 1, 2};
    // Thirty entries of 0.0; the first is then set to 120.
    ScoreSystem::MaxScores.emplace(30, 0.0);
    (*ScoreSystem::MaxScores)[0] = 120;
    ScoreSystem::FinalScore(120);
    // Without this save the store checks could not tell kept progress from progress never written.
    root.SaveProgress();
  }
  static int shown(const Main& root) {
    int n = 0;
    // Adds 1 for each direct child of the root that is a ConfirmDlg, so a second dialog would show
    // as 2.
    for (const auto& child : root.children()) n += dynamic_cast<ConfirmDlg*>(child.get()) != nullptr;
    return n;
  }
};

TEST_F(ClearDialog, NoKeepsEverythingAndIsAWiseMove) {
  ConfirmDlg::Show();
  game.run(2000);
  ConfirmDlg::Show();  // the clear button pressed again while it asks
  EXPECT_EQ(shown(root), 1);
  ASSERT_TRUE(ConfirmDlg::Visible);
  screentest::clickOn(stage, *ConfirmDlg::instance->noBtn);
  EXPECT_FALSE(ConfirmDlg::Visible);
  EXPECT_EQ(shown(root), 0);
  EXPECT_EQ(GameSession::GameProgress, (std::vector<int>{0, 1, 2}));
  EXPECT_DOUBLE_EQ(ScoreSystem::FinalScore(), 120);
  // No longer available means it has been won; after "yes" the same call is expected to be true.
  EXPECT_FALSE(ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_WiseChoice));
  EXPECT_EQ(game.readStore()["progress"], nlohmann::json({0, 1, 2}));
}

TEST_F(ClearDialog, YesWipesTheProgressSavesItAndRebuildsTheLevelSelection) {
  MainMenu::Hide();  // the clear button is on the level selection
  LevelsScreen::Show();
  // A weak pointer, so the test does not keep the old screen alive. If it is gone, lock gives
  // null, which still differs from the new instance asserted above the comparison.
  const std::weak_ptr<LevelsScreen> before = LevelsScreen::instance;
  screentest::clickOn(stage, *LevelsScreen::instance->clearBtn);
  ASSERT_TRUE(ConfirmDlg::Visible) << "the level selection's clear button asks";
  game.run(2000);
  screentest::clickOn(stage, *ConfirmDlg::instance->yesBtn);
  ASSERT_TRUE(LevelsScreen::instance);
  EXPECT_NE(LevelsScreen::instance, before.lock()) << "a new level selection";
  const auto texts = gametest::textsUnder(*LevelsScreen::instance);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "NO SCORES"), texts.end());
  EXPECT_EQ(LevelsScreen::LevelMarker, 0) << "only level 1 is open";
  EXPECT_FALSE(ConfirmDlg::Visible);
  EXPECT_EQ(shown(root), 0);
  // A list with the single entry 0, not an empty one: the first level stays open.
  EXPECT_EQ(GameSession::GameProgress, std::vector<int>{0});
  EXPECT_FALSE(ScoreSystem::MaxScores);
  EXPECT_TRUE(ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_WiseChoice));
  EXPECT_FALSE(ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_ClearScores));
  const auto saved = game.readStore();
  // The key must be absent altogether; an empty list stored under it would fail.
  EXPECT_FALSE(saved.contains("progress"));
  EXPECT_DOUBLE_EQ(saved["finalScore"].get<double>(), 0);
}

}  // namespace
