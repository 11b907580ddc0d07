// The results of a completed level through the program's own start: the record and the save
// made as it opens, the title's letters dropping one every 100 ms with a flower burst each,
// the next button at any time, a replay or a lower score, and the last level's finale first.

#include "Game/UI/ResultsScreen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Particles/ParticleSystem.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/HelpersUtils.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameConst.hpp"
#include "Game/Objects/LevelFixture.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/ConfirmQuitToLevels.hpp"
#include "Game/UI/LevelsScreen.hpp"
#include "Game/UI/ScreenInput.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Runtime/Events/KeyCode.hpp"

namespace {

using leveltest::Level;

/// One flower straight above the boat's start on level 7 ("Level8") and on the last level
/// ("Level31").
const char* kOneFlower = R"({
  "Level8": {"children": [{"symbol": "WhiteFlower", "x": 400, "y": 200}]},
  "Level31": {"children": [{"symbol": "WhiteFlower", "x": 400, "y": 200}]}
})";

struct Results : Level {
  /// Plays level 7 until its one flower is home and the results are up.
  void complete() {
    start(7, kOneFlower, {0, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(untilPlaying());
    throwAt({400, 200});
    ASSERT_TRUE(runUntil([] { return ResultsScreen::Visible; }, 30000));
    placed = ResultsScreen::instance->numChildren();
  }
  /// The letters dropped so far, in the order they came (after what the art placed).
  [[nodiscard]] std::vector<rt::DisplayObject*> letters() const {
    std::vector<rt::DisplayObject*> out;
    const auto& children = ResultsScreen::instance->children();
    for (std::size_t i = placed; i < children.size(); ++i) out.push_back(children[i].get());
    return out;
  }
  std::size_t placed = 0;
};

TEST_F(Results, OpeningRecordsTheLevelSavesItAndEndsThePlay) {
  complete();

  EXPECT_EQ(GameSession::gameState, GameState::Results);
  EXPECT_EQ(GameSession::game->children().back(), ResultsScreen::instance) << "on top of everything";
  EXPECT_EQ(std::count(GameSession::GameProgress.begin(), GameSession::GameProgress.end(), 7), 1);
  ASSERT_TRUE(ScoreSystem::MaxScores);
  EXPECT_DOUBLE_EQ((*ScoreSystem::MaxScores)[6], ScoreSystem::Score());
  EXPECT_EQ(ResultsScreen::instance->scoreLbl->text(), ScoreSystem::ScoreFormatted());
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::music_IntroLevels));
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::snd_Pemmy_LevelComplete));

  // Saved at once: closing the game on this screen keeps the level.
  const auto saved = game->readStore();
  EXPECT_EQ(saved["progress"].back(), 7);
  EXPECT_DOUBLE_EQ(saved["maxScores"][6].get<double>(), ScoreSystem::Score());

  // The play is over: nothing throws.
  game->run(500);
  throwAt({400, 100});
  game->run(600);
  EXPECT_EQ(bug(), nullptr);
  EXPECT_FALSE(level().hero->CanThrow());
}

TEST_F(Results, TheLevelCompletesOnceWhenTheLadybugIsHomeNeverThroughTheThrowPermission) {
  start(7, kOneFlower, {0, 1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(untilPlaying());
  BasicLevel& played = level();
  played.FlowersGathered = played.TotalFlowers;  // every flower gathered, the ladybug still out

  played.hero->CanThrow(true);
  played.hero->CanThrow(false);
  EXPECT_FALSE(ResultsScreen::Visible) << "giving or taking the throw opens nothing";
  EXPECT_FALSE(played.Completed());

  played.LadyBugHome();
  EXPECT_TRUE(played.Completed());
  EXPECT_TRUE(ResultsScreen::Visible);
  EXPECT_FALSE(played.hero->CanThrow());
  EXPECT_EQ(std::count(GameSession::GameProgress.begin(), GameSession::GameProgress.end(), 7), 1);

  // Closed and asked again, the completed level opens no second results.
  ResultsScreen::Hide();
  played.LadyBugHome();
  played.Complete();
  EXPECT_FALSE(ResultsScreen::Visible);
  EXPECT_FALSE(played.hero->CanThrow());
}

TEST_F(Results, TheTitleDropsALetterEvery100MsWithAFlowerBurstAndRestsBy2300Ms) {
  complete();
  EXPECT_TRUE(letters().empty());

  const std::size_t systemsBefore = ParticleManager::getInstance().Systems().size();
  for (int k = 1; k <= 13; ++k) {
    game->run(100);
    SCOPED_TRACE(k);
    ASSERT_EQ(letters().size(), static_cast<std::size_t>(k));
    EXPECT_LT(letters().back()->y(), 80) << "it drops in from above";
    // Each letter brings its own burst; a burst lives a second, so from the eleventh letter on
    // the first ones have already gone.
    if (k <= 10) {
      EXPECT_EQ(ParticleManager::getInstance().Systems().size(), systemsBefore + static_cast<std::size_t>(k));
    }
  }
  EXPECT_TRUE(ResultsScreen::instance->Letters().empty()) << "the list goes once every letter has started";

  game->run(1000);  // 2.3 s after the screen opened
  const auto shown = letters();
  ASSERT_EQ(shown.size(), 13u);
  // Evenly spaced, the space keeping its place, and every letter inside the card's title band.
  const ResultsScreen& screen = *ResultsScreen::instance;
  const rt::Rect band = screen.titleBand->getBounds(&screen);
  std::vector<double> restX;
  for (const auto* l : shown) {
    EXPECT_NEAR(l->y(), 80, 1e-6);
    const rt::Rect r = l->getBounds(&screen);
    EXPECT_GE(r.x, band.x) << "letter at " << l->x();
    EXPECT_LE(r.x + r.width, band.x + band.width) << "letter at " << l->x();
    EXPECT_EQ(l->x(), std::round(l->x())) << "on a whole unit";
    restX.push_back(l->x());
  }
  const double step = restX[1] - restX[0];
  EXPECT_GT(step, ResultsScreen::LetterWidth) << "the tiles do not overlap";
  for (std::size_t i = 1; i < restX.size(); ++i)
    EXPECT_DOUBLE_EQ(restX[i] - restX[i - 1], i == 5 ? 2 * step : step) << "after letter " << i;
  EXPECT_NEAR((restX.front() + restX.back() + ResultsScreen::LetterWidth) / 2, band.x + band.width / 2, 1)
      << "centred in the band";
}

TEST_F(Results, TheNextButtonWorksAtAnyTimeAndLeavesNothingBehind) {
  complete();
  game->run(300);  // three letters down, ten to come
  const std::weak_ptr<ResultsScreen> screen = ResultsScreen::instance;
  const auto anchors = cam().GetLayer("default")->objBin;
  ASSERT_FALSE(anchors.empty());

  screentest::clickOn(stage(), *ResultsScreen::instance->nextBtn);
  EXPECT_FALSE(ResultsScreen::Visible);
  EXPECT_FALSE(ResultsScreen::instance);
  EXPECT_FALSE(GameSession::currentLevel);
  EXPECT_EQ(GameSession::gameState, GameState::Stopped);
  EXPECT_TRUE(LevelsScreen::instance) << "the level selection comes next";
  for (const auto& anchor : anchors) EXPECT_FALSE(anchor->parent()) << "the bursts' anchor goes";
  const auto& systems = ParticleManager::getInstance().Systems();
  EXPECT_TRUE(std::all_of(systems.begin(), systems.end(), [](const auto& s) { return s->RemoveReady; }))
      << "every burst cleared, for the registry's next sweep";
  const std::size_t bursts = systems.size();
  game->run(2000);  // the letter timer is stopped: nothing comes back
  EXPECT_TRUE(screen.expired());
  EXPECT_LE(ParticleManager::getInstance().Systems().size(), bursts);
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::music_IntroLevels));
}

/// A level completed with a score, then again with another: what the record keeps.
struct Replay {
  double first, second;
  double best, total;
};

TEST_F(Level, AReplayAddsNothingToTheProgressAndALowerScoreKeepsTheBestAndTheTotal) {
  const Replay cases[] = {{500, 200, 500, 500}, {200, 500, 500, 700}};
  start(1);
  for (const Replay& c : cases) {
    SCOPED_TRACE(c.second);
    ScoreSystem::ResetEverything();
    ScoreSystem::MaxScores.reset();
    ScoreSystem::ResetFinalScore();
    GameSession::GameProgress = {0};
    for (double score : {c.first, c.second}) {
      ScoreSystem::Score(score);
      ResultsScreen::Show(3);
      EXPECT_EQ(ResultsScreen::instance->scoreLbl->text(), ScoreSystem::ScoreFormatted());
      // The card shows the best and the total as they stand once this score is recorded.
      EXPECT_EQ(ResultsScreen::instance->bestLbl->text(),
                HelpersUtils::getInstance().FormatComma((*ScoreSystem::MaxScores)[2]));
      EXPECT_EQ(ResultsScreen::instance->totalLbl->text(), ScoreSystem::FinalScoreFormatted());
      ResultsScreen::Show(3);  // a second call while it is up records nothing more
      ResultsScreen::Hide();
    }
    EXPECT_EQ(GameSession::GameProgress, (std::vector<int>{0, 3}));
    EXPECT_DOUBLE_EQ((*ScoreSystem::MaxScores)[2], c.best);
    EXPECT_DOUBLE_EQ(ScoreSystem::FinalScore(), c.total);
  }
  // Thousands get their commas on the card too.
  ScoreSystem::Score(1200);
  ResultsScreen::Show(4);
  EXPECT_EQ(ResultsScreen::instance->bestLbl->text(), "1,200");
  EXPECT_EQ(ResultsScreen::instance->totalLbl->text(), "1,900");  // 700 before it
}

TEST_F(Level, TheLastLevelShowsItsFireworksFirstTheFirstTimeOnly) {
  GameConst::FireworksCount = 2;
  start(30, kOneFlower,
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
  for (bool firstTime : {true, false}) {
    SCOPED_TRACE(firstTime);
    ASSERT_TRUE(untilPlaying());
    throwAt({400, 200});
    // The show places its bursts through an anchor in the camera's "default" layer.
    bool fireworks = false;
    ASSERT_TRUE(runUntil(
        [&] {
          fireworks = fireworks || !cam().GetLayer("default")->gameObjects.empty();
          if (fireworks && !ResultsScreen::Visible) {
            EXPECT_FALSE(level().hero->CanThrow()) << "no throw during the show";
          }
          return ResultsScreen::Visible;
        },
        30000));
    EXPECT_EQ(fireworks, firstTime);
    EXPECT_FALSE(ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Fireworks));
    EXPECT_EQ(std::count(GameSession::GameProgress.begin(), GameSession::GameProgress.end(), 30), 1);
    ResultsScreen::instance->Next();
    GameSession::LoadLevel(30, LevelsScreen::Hide);
  }
}

TEST_F(Level, AQuitQuestionAskedDuringTheFinaleGoesWithTheLevel) {
  GameConst::FireworksCount = 4;
  start(30, kOneFlower,
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
  ASSERT_TRUE(untilPlaying());
  throwAt({400, 200});
  ASSERT_TRUE(runUntil([&] { return !cam().GetLayer("default")->gameObjects.empty(); }, 30000)) << "the finale";
  screentest::pressKey(*game, rt::keys::Escape);
  ASSERT_TRUE(ConfirmQuitToLevels::Visible) << "asked during the show";
  ASSERT_TRUE(cam().paused);

  // The show goes on under the question and ends in the results: the question goes with the play.
  ASSERT_TRUE(runUntil([] { return ResultsScreen::Visible; }, 30000));
  EXPECT_FALSE(ConfirmQuitToLevels::Visible);
  EXPECT_FALSE(cam().paused);
  ResultsScreen::instance->Next();
  EXPECT_TRUE(LevelsScreen::instance);
  EXPECT_FALSE(ConfirmQuitToLevels::Visible);
  EXPECT_FALSE(cam().paused) << "the level selection runs";
  screentest::pressKey(*game, rt::keys::Escape);
  EXPECT_FALSE(cam().paused) << "Escape there has nothing to answer";
}

}  // namespace
