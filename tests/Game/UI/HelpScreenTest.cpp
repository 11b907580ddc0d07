// The help screen: it opens once on page 1 and wins "Looked for Help" once, next and previous go
// round the pages, the credits page wins "Read Credits" once, close returns to what is beneath,
// and every page's pictures are the game's own art drawn still.

#include "Game/UI/HelpScreen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Engine/Objects/GameObject.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Game/UI/MainMenu.hpp"
#include "Game/UI/ScreenInput.hpp"
#include "Kit/GameFixture.hpp"

namespace {

struct Help : ::testing::Test {
  gametest::Game game{"help-screen"};
  Main& root = game.start();
  rt::Stage& stage = game.app->stage();

  // Counts entries by id, so an achievement recorded twice gives 2 and fails the checks for 1.
  static long unlockedCount(const Achievement& a) {
    return std::count_if(ScoreSystem::UnlockedAchievements.begin(), ScoreSystem::UnlockedAchievements.end(),
                         [&](const Achievement& u) { return u.id == a.id; });
  }
  [[nodiscard]] int helpsShown() const {
    int n = 0;
    for (const auto& child : root.children()) n += dynamic_cast<HelpScreen*>(child.get()) != nullptr;
    return n;
  }
};

TEST_F(Help, OpensOnceOnPageOneAndWinsItsAchievementOnce) {
  HelpScreen::Show();
  ASSERT_TRUE(HelpScreen::Visible);
  HelpScreen& help = *HelpScreen::instance;
  // Moves off page 1 first, so that a second Show which rebuilt or reset the screen would be
  // noticed.
  help.NextPage();
  HelpScreen::Show();  // the help button pressed again while help is up
  EXPECT_EQ(helpsShown(), 1);
  EXPECT_EQ(help.Page(), 2) << "changes nothing";
  EXPECT_EQ(unlockedCount(ScoreSystem::AC_Help), 1);

  screentest::clickOn(stage, *help.closeBtn);
  EXPECT_FALSE(HelpScreen::Visible);
  EXPECT_EQ(helpsShown(), 0);
  HelpScreen::Show();
  // Read through instance again, because the reference above belongs to the screen that was
  // closed.
  EXPECT_EQ(HelpScreen::instance->Page(), 1);
  EXPECT_EQ(unlockedCount(ScoreSystem::AC_Help), 1);
}

TEST_F(Help, TheMenusHelpButtonsOpenIt) {
  // The main menu comes first, as it is up after the start; the second pass hides it and shows the
  // level selection.
  for (bool levels : {false, true}) {
    SCOPED_TRACE(levels ? "level selection" : "main menu");
    if (levels) {
      MainMenu::Hide();
      LevelsScreen::Show();
    }
    // Just the chosen side is evaluated, so the instance of the screen that is not up is not
    // dereferenced.
    BasicButton* button = levels ? LevelsScreen::instance->helpBtn : MainMenu::instance->helpBtn;
    ASSERT_TRUE(button);
    screentest::clickOn(stage, *button);
    ASSERT_TRUE(HelpScreen::Visible);
    game.run(2000);
    screentest::clickOn(stage, *HelpScreen::instance->closeBtn);
    EXPECT_FALSE(HelpScreen::Visible);
  }
}

TEST_F(Help, NextAndPreviousGoRoundThePagesAndTheCreditsWinOnce) {
  HelpScreen::Show();
  HelpScreen& help = *HelpScreen::instance;
  const int last = help.Pages();
  ASSERT_GE(last, 7) << "six pages that teach the game, then the credits";
  ASSERT_TRUE(help.help->hasLabel("credits"));
  EXPECT_EQ(help.help->frameOfLabel("credits"), last);

  struct Step {
    BasicButton* button;
    int page;
  };
  // From page 1, previous wraps to the last page and next wraps back to 1, then 2, 1 and the last
  // again. The credits are thus shown twice.
  const Step steps[] = {
      {help.prevBtn, last}, {help.nextBtn, 1}, {help.nextBtn, 2}, {help.prevBtn, 1}, {help.prevBtn, last}};
  for (const Step& s : steps) {
    screentest::clickOn(stage, *s.button);
    EXPECT_EQ(help.Page(), s.page);
    // Holds from the first step on, since the first click already lands on the credits.
    EXPECT_EQ(unlockedCount(ScoreSystem::AC_Credits), 1) << "won the first time the credits showed";
  }
  while (help.Page() != last - 1) help.NextPage();
  // Cleared while on the page before the credits, so the 1 counted next must come from this
  // arrival and not from the earlier win.
  ScoreSystem::ResetAchievements();
  help.NextPage();
  EXPECT_EQ(unlockedCount(ScoreSystem::AC_Credits), 1) << "reached forwards too";
  help.NextPage();
  EXPECT_EQ(help.Page(), 1);
}

TEST_F(Help, EveryPictureIsTheGamesArtDrawnStill) {
  HelpScreen::Show();
  HelpScreen& help = *HelpScreen::instance;
  int pictures = 0;
  // Pages count from 1 and the last one is included.
  for (int page = 1; page <= help.Pages(); ++page) {
    // The page is shown before its children are read, as the pictures looked at are those of the
    // current page.
    help.ShowPage(page);
    for (const auto& child : help.help->children()) {
      if (!child->name().starts_with("pic_")) continue;
      SCOPED_TRACE(child->name());
      ++pictures;
      // The art is expected as the last child, which is the topmost in the picture's holder.
      const auto& art = child->asContainer()->children().back();
      ASSERT_EQ(art->name(), "art");
      EXPECT_EQ(dynamic_cast<GameObject*>(art.get()), nullptr) << "a drawing, not a live object of a level";
      EXPECT_GT(art->width(), 5);
      EXPECT_FALSE(art->asMovieClip()->isPlaying());
    }
  }
  // Keeps the test from passing without having looked at anything, as it would if no child's name
  // began with "pic_".
  EXPECT_GE(pictures, 12);
}

}  // namespace
