// The level selection through the headless game and the pointer: the columns and their
// marking from the progress list, the total, what pointing at a level shows, which levels
// start and how, the four achievements of the screen, and the swing of a button let go.

#include "Game/UI/LevelsScreen.hpp"

#include <algorithm>
#include <any>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Verlet/VerletPoint.hpp"
#include "Engine/Verlet/VerletStick.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/Objects/Bird.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/Butterfly.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/BasicButton.hpp"
#include "Game/UI/MainMenu.hpp"
#include "Kit/GameFixture.hpp"
#include "Runtime/Display/Stage.hpp"

namespace {

// Drives the level selection of a started headless game with pointer events, then reads the result
// back from the screen's static members and the sound, score and session systems. A test calls
// show() first: it sets the progress, opens the screen and runs a frame, after which point(), at()
// and over() find buttons with settled positions. Levels count from 1 here, while the Levels list
// they index counts from 0. Progress, scores and achievements are static and outlive one opening
// of the screen, so tests that open it twice call Hide() in between and can check what carries
// over.
struct LevelsScreenTest : ::testing::Test {
  gametest::Game game{"levels-screen"};
  // Members initialise in declaration order, and this one calls into game, so game has to stay
  // above it; stage in turn needs the app that belongs to game.
  Main& root = game.start();
  rt::Stage& stage = game.app->stage();

  ~LevelsScreenTest() override {
    // A level started by a click stays in a static pointer. The destructor body runs before the
    // members are destroyed, so the level is removed while the game still exists.
    if (GameSession::currentLevel) GameSession::currentLevel->Remove();
  }

  /// The screen for this progress list, in place of the menu of the start, after one frame
  /// (which places the hanging points).
  LevelsScreen& show(std::vector<int> progress = {0}) {
    // Set before Show(), because the buttons are marked from this list when the screen opens.
    GameSession::GameProgress = std::move(progress);
    MainMenu::Hide();
    LevelsScreen::Show();
    game.frame();
    EXPECT_TRUE(LevelsScreen::instance);
    return *LevelsScreen::instance;
  }
  // A level outside 1 to 30 throws here rather than reading past the list: level 0 wraps to a huge
  // index, which at() rejects.
  static VerletPoint& point(int level) { return *LevelsScreen::Levels.at(std::size_t(level - 1)); }
  // Frame 1 is a closed level, 2 a done one and 3 the next to play. The button's art must be the
  // point's first child, or the cast to a reference throws.
  static int frameOf(int level) { return dynamic_cast<rt::MovieClip&>(*point(level).childPtrAt(0)).currentFrame(); }
  /// Where the level's button is on the screen now.
  static rt::Point at(int level) { return point(level).localToGlobal({0, 0}); }
  /// The pointer comes to rest on the level's button.
  void over(int level) { stage.pointerMove(at(level).x, at(level).y); }
  void click(int level) {
    // Taken once, before the move, so that press and release land on the same spot even though
    // pointing at the button changes it.
    const rt::Point p = at(level);
    stage.pointerMove(p.x, p.y);
    stage.pointerDown(p.x, p.y);
    stage.pointerUp(p.x, p.y);
  }
  void clickOn(const rt::DisplayObject& d) {
    // The position is read before the first event and d is not touched again: a click may close
    // the screen that owns the button, as the menu's play button does.
    const rt::Point p = d.localToGlobal({0, 0});
    stage.pointerMove(p.x, p.y);
    stage.pointerDown(p.x, p.y);
    stage.pointerUp(p.x, p.y);
  }
  static bool unlocked(const Achievement& a) {
    // Compares with exactly one, so an achievement entered twice fails just as a missing one does.
    // The tests that earn the same award twice rely on this.
    return std::count_if(ScoreSystem::UnlockedAchievements.begin(), ScoreSystem::UnlockedAchievements.end(),
                         [&](const Achievement& u) { return u.id == a.id; }) == 1;
  }
  static std::string hintText() {
    // Needs a hint on show, since scoreHint is dereferenced. A hint frame without the label gives
    // an empty text, as frame 3 does.
    auto* label = rt::childAs<rt::TextField>(*LevelsScreen::scoreHint, "scoreLbl");
    return label ? label->text() : "";
  }
};

}  // namespace

TEST_F(LevelsScreenTest, FiveColumnsOfSixHangFromBirdsBeneathTheScene) {
  LevelsScreen& screen = show();
  EXPECT_EQ(root.getChildIndex(screen), 0) << "at the bottom of the root, beneath the camera's layers";
  ASSERT_EQ(LevelsScreen::Levels.size(), 30u);
  for (int level = 1; level <= 30; ++level) {
    SCOPED_TRACE(level);
    const VerletPoint& p = point(level);
    // Levels run down a column before going on to the next: level 8 gives column 1 and row 1, so
    // it hangs near x 240, y 230.
    const int column = (level - 1) / 6, row = (level - 1) % 6;
    EXPECT_EQ(std::any_cast<int>(p.UserData), level);
    EXPECT_EQ(p.name(), std::to_string(row));
    // The tolerance is wide because the buttons start with a sideways push and one frame has
    // already run.
    EXPECT_NEAR(p.Pos.x, 90 + 150 * column, 15) << "hangs in its column";
    EXPECT_NEAR(p.Pos.y, 180 + 50 * row, 5);
    // Only the top button of a column is pinned; the five below it hang on the sticks.
    EXPECT_EQ(p.isFixed, row == 0);
    EXPECT_EQ(p.layerName, "default");
    auto* label = rt::childAs<rt::TextField>(dynamic_cast<rt::MovieClip&>(*p.childPtrAt(0)), "level");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), std::to_string(level));
  }
  const auto birds = GameSettings::Cam->GetGameObjects<Bird>();
  ASSERT_EQ(birds.size(), 5u);
  for (std::size_t i = 0; i < birds.size(); ++i) {
    EXPECT_NEAR(birds[i]->Pos.x, 90 + 150.0 * double(i), 1e-9);
    EXPECT_NEAR(birds[i]->Pos.y, 120, 3) << "60 above the top point, bobbing";
    EXPECT_EQ(birds[i]->LayerDepth(), 40);
  }
  // Six buttons in a column leave five gaps, and five columns make 25 sticks. The link from a top
  // button to its bird is not among them.
  EXPECT_EQ(GameSettings::Cam->GetGameObjects<VerletStick>().size(), 25u);

  // The buttons the game's settings show; the sponsor and the score submit stay hidden.
  ASSERT_TRUE(screen.moreBtn && screen.sponsorBtn && screen.submitBtn && screen.mainBtn && screen.helpBtn &&
              screen.clearBtn && screen.notWorking && screen.decorGuy && screen.scoreLbl);
  EXPECT_TRUE(screen.moreBtn->visible());
  EXPECT_FALSE(screen.sponsorBtn->visible());
  EXPECT_FALSE(screen.submitBtn->visible());
}

TEST_F(LevelsScreenTest, TheProgressListMarksTheButtons) {
  struct Case {
    std::vector<int> progress;
    std::vector<int> done, next;  // every other level shows closed
    int marker;
  };
  // The last case, traced: entry 0 marks level 1 as next, entry 2 marks level 2 done and level 3
  // next, entry 1 marks level 1 done and level 2 next. Level 2 therefore ends as next although it
  // is in the list. With 30 in the list there is no level left to mark as next.
  const Case cases[] = {
      {{0}, {}, {1}, 0},
      {{0, 1, 2, 3}, {1, 2, 3}, {4}, 3},
      {{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
       {},
       30},
      // Marked in list order: a later entry's next level wins over an earlier done mark.
      {{0, 2, 1}, {1}, {2, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.progress));
    show(c.progress);
    for (int level = 1; level <= 30; ++level) {
      const bool done = std::find(c.done.begin(), c.done.end(), level) != c.done.end();
      const bool next = std::find(c.next.begin(), c.next.end(), level) != c.next.end();
      EXPECT_EQ(frameOf(level), next ? 3 : done ? 2 : 1) << "level " << level;
    }
    // In these cases the marker is the last entry of the list, not the highest: {0, 2, 1} gives 1.
    EXPECT_EQ(LevelsScreen::LevelMarker, c.marker);
    LevelsScreen::Hide();
  }
}

TEST_F(LevelsScreenTest, TheTotalShowsNoScoresUntilThereIsOneThenWithCommas) {
  // A total of 0.4 is above zero but shows no whole point, so it still counts as no score.
  const std::pair<double, std::string> cases[] = {
      {0, "NO SCORES"}, {0.4, "NO SCORES"}, {870, "870"}, {1234567, "1,234,567"}};
  for (const auto& [total, text] : cases) {
    ScoreSystem::FinalScore(total);
    EXPECT_EQ(show().scoreLbl->text(), text) << total;
    LevelsScreen::Hide();
  }
}

TEST_F(LevelsScreenTest, CheckProgressOpensTheDoneLevelsAndTheOneAfterAndSortsTheList) {
  GameSession::GameProgress = {0, 3, 1, 2};
  // The highest done level is 3, so 4 is open as the one after it and 5 stays closed.
  const std::map<int, bool> expected{{1, true}, {2, true}, {3, true}, {4, true}, {5, false}, {30, false}};
  for (const auto& [level, open] : expected) EXPECT_EQ(LevelsScreen::CheckProgress(level), open) << level;
  // The check sorts the session's own list in place, so the order in which levels were entered is
  // lost after the first call.
  EXPECT_EQ(GameSession::GameProgress, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(LevelsScreenTest, PointingAtALevelLiftsItAndShowsItsHint) {
  show({0});
  over(2);
  VerletPoint& p = point(2);
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::snd_Flowers));
  EXPECT_TRUE(p.isFixed);
  EXPECT_EQ(p.Scale, (rt::Point{1.3, 1.3}));
  EXPECT_EQ(p.LayerDepth(), 41) << "above the birds";
  ASSERT_TRUE(p.glow());
  EXPECT_EQ(p.glow()->color, 0x000000u);
  ASSERT_TRUE(LevelsScreen::scoreHint);
  // Kept apart from the static member, which moves on to another hint once the pointer reaches
  // level 1; the old one is checked after that.
  const auto hint = LevelsScreen::scoreHint;
  EXPECT_EQ(hint->currentFrame(), 2) << "a closed level";
  EXPECT_DOUBLE_EQ(hint->x(), p.Pos.x - 87);
  EXPECT_DOUBLE_EQ(hint->y(), p.Pos.y + 4);
  ASSERT_EQ(hint->parent(), p.parent()) << "in the point's layer";
  EXPECT_EQ(p.parent()->getChildIndex(*hint), int(p.parent()->numChildren()) - 2) << "just below the top child";

  // From level 2 to level 1: level 2 settles, level 1 (the next to play) gets its hint, with
  // the art's own text while no level has a best score.
  over(1);
  EXPECT_EQ(p.Scale, (rt::Point{1, 1}));
  EXPECT_FALSE(p.glow());
  EXPECT_EQ(p.LayerDepth(), 10);
  // Pointing at a button pins it, and leaving frees it again unless it is the top of its column,
  // as level 1 shows further down.
  EXPECT_FALSE(p.isFixed);
  EXPECT_GT(p.Velocity.length(), 0.1) << "pushed away from the pointer";
  EXPECT_EQ(hint->parent(), nullptr) << "the old hint is gone";
  ASSERT_TRUE(LevelsScreen::scoreHint);
  EXPECT_EQ(LevelsScreen::scoreHint->currentFrame(), 3);
  EXPECT_EQ(hintText(), "");  // frame 3 tells its own story
  // An empty spot: the last column hangs around x 690, so 790 is clear of the buttons.
  stage.pointerMove(790, 300);
  EXPECT_TRUE(point(1).isFixed) << "a column's top point stays fixed";
  EXPECT_FALSE(LevelsScreen::scoreHint);
}

TEST_F(LevelsScreenTest, TheButtonUnderTheHintGetsThePointerStraightAway) {
  show({0, 1, 2});
  over(1);
  ASSERT_TRUE(LevelsScreen::scoreHint);
  const rt::Rect bubble = LevelsScreen::scoreHint->getBounds(nullptr);
  // Guards the premise of the test: if the bubble did not cover level 2, the move below would
  // succeed without proving anything.
  ASSERT_TRUE(bubble.contains(at(2).x, at(2).y)) << "level 1's bubble lies over level 2";
  // One move down the column: level 2 is pointed at, not the bubble over it.
  over(2);
  EXPECT_TRUE(point(2).isFixed);
  EXPECT_EQ(point(2).Scale, (rt::Point{1.3, 1.3}));
  EXPECT_EQ(point(1).Scale, (rt::Point{1, 1}));
  ASSERT_TRUE(LevelsScreen::scoreHint);
  // Level 2 hangs about 50 below level 1, so this height cannot belong to the first hint.
  EXPECT_EQ(LevelsScreen::scoreHint->y(), point(2).Pos.y + 4) << "the hint is level 2's";
}

TEST_F(LevelsScreenTest, TheHintShowsTheBestScoreOnceBestScoresExist) {
  show({0, 1, 2});
  over(2);
  EXPECT_EQ(LevelsScreen::scoreHint->currentFrame(), 1);
  EXPECT_EQ(hintText(), "No score yet") << "the art's own text before any best score";
  LevelsScreen::Hide();

  // One entry per level, with level 1 at index 0. The fraction is cut off, not rounded: 12345.6
  // shows as 12,345, where rounding would give 12,346.
  ScoreSystem::MaxScores = std::vector<double>(30, 0.0);
  (*ScoreSystem::MaxScores)[0] = 12345.6;
  show({0, 1, 2});
  over(1);
  EXPECT_EQ(hintText(), "12,345");
  over(2);
  EXPECT_EQ(hintText(), "0") << "a done level without a best score of record";
}

TEST_F(LevelsScreenTest, AButtonLetGoSwingsAwayAndTheColumnSettlesBack) {
  show({0});
  game.run(6000);  // the sideways pushes of the start die away
  VerletPoint& p = point(4);
  // Copied, not referenced, because Pos changes as the button swings; it is the mark both the
  // swing and the return are measured from.
  const rt::Point rest = p.Pos;
  // The pointer leaves the button towards its left: the button swings right.
  over(4);
  stage.pointerMove(rest.x - 30, rest.y);
  double furthest = 0;
  // Eighty frames of 25 ms cover two seconds. The maximum is kept because the button swings back
  // within that time, and its position at the end would say little.
  for (int i = 0; i < 80; ++i) {
    game.frame();
    furthest = std::max(furthest, p.Pos.x - rest.x);
  }
  EXPECT_GT(furthest, 3) << "a visible swing";
  game.run(15000);
  EXPECT_NEAR(p.Pos.x, rest.x, 1.5) << "and it comes back under its bird";
  // The sticks hold the column together throughout.
  for (int level = 2; level <= 6; ++level)
    EXPECT_NEAR(rt::Point::distance(point(level).Pos, point(level - 1).Pos), 50, 2) << level;
  EXPECT_NEAR(point(1).Pos.y, GameSettings::Cam->GetGameObjects<Bird>()[0]->Pos.y + 60, 1.5)
      << "the top point hangs from its bird (the string gives a little)";
}

TEST_F(LevelsScreenTest, AClosedLevelAnswersHit2AndStillCountsAsPlayed) {
  show({0, 1, 2, 3});
  // With levels 1 to 3 done, 4 is the last open level and 5 the first closed one.
  click(5);
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::snd_Hit_2));
  EXPECT_TRUE(LevelsScreen::LevelPlayed);
  EXPECT_FALSE(GameSession::currentLevel);
  EXPECT_EQ(frameOf(5), 1);
  EXPECT_TRUE(LevelsScreen::scoreHint) << "a closed level keeps its hint";
  // Five times the 100 ms after which an opened level takes the screen away, so a wrongly started
  // closing would have shown by now.
  game.run(500);
  EXPECT_TRUE(LevelsScreen::instance);
}

TEST_F(LevelsScreenTest, AnOpenLevelStartsAndTheScreenHides100msLater) {
  show({0, 1, 2, 3});
  // A weak pointer, so that the test itself does not keep the screen alive and expired() can show
  // that its last owner has let go.
  const std::weak_ptr<LevelsScreen> screen = LevelsScreen::instance;
  click(4);
  ASSERT_TRUE(GameSession::currentLevel);
  EXPECT_EQ(GameSession::currentLevel->Index, 4);
  EXPECT_TRUE(LevelsScreen::LevelPlayed);
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::snd_TestBell));
  EXPECT_EQ(frameOf(4), 2) << "shown done while it loads";
  EXPECT_TRUE(LevelsScreen::scoreHint) << "the next level is not done yet: its hint stays until the screen goes";
  // Level 3 is done and therefore open, so it is the load under way that holds this click back,
  // not a closed level.
  click(3);
  EXPECT_EQ(GameSession::currentLevel->Index, 4) << "a second choice while the first loads changes nothing";

  // The waits of 99 and 1 ms bracket the moment of closing: still there just before 100 ms, gone
  // at it.
  game.wait(99);
  EXPECT_TRUE(LevelsScreen::instance);
  game.wait(1);
  EXPECT_FALSE(LevelsScreen::instance);
  EXPECT_TRUE(LevelsScreen::Levels.empty());
  EXPECT_TRUE(screen.expired()) << "off the root and let go";
  EXPECT_FALSE(LevelsScreen::scoreHint);
  EXPECT_TRUE(GameSettings::Cam->GetGameObjects<VerletPoint>().empty());
  EXPECT_TRUE(GameSettings::Cam->GetGameObjects<VerletStick>().empty());
  EXPECT_EQ(GameSettings::Cam->GetLayer("default")->objBin.size(), 0u);
}

TEST_F(LevelsScreenTest, QuittingALevelComesBackHereAndClearingProgressForgetsThePlay) {
  show({0, 1});
  click(1);
  EXPECT_FALSE(LevelsScreen::scoreHint) << "a done level takes its hint away";
  // Long enough for the 100 ms closing to pass, so the screen found after quitting is a new one.
  game.run(200);
  ASSERT_TRUE(GameSession::currentLevel);
  GameSession::currentLevel->QuitToLevels();
  EXPECT_FALSE(GameSession::currentLevel);
  ASSERT_TRUE(LevelsScreen::instance);
  EXPECT_EQ(LevelsScreen::Levels.size(), 30u);
  // Coming back with level 5 not done would give the boat more jumping power, but it is at its
  // limit already: no notice.
  EXPECT_EQ(Boat::JumpingPower(), Boat::MaxJumpingPower);
  EXPECT_TRUE(gametest::notices(root).empty());

  EXPECT_TRUE(LevelsScreen::LevelPlayed);
  root.ClearProgress();
  EXPECT_FALSE(LevelsScreen::LevelPlayed);
}

TEST_F(LevelsScreenTest, TheCompletedGameIsAwardedOnEveryOpeningButOnlyOnce) {
  // Level 30 alone is enough for the award; the levels between are missing from this list.
  show({0, 30});
  EXPECT_TRUE(unlocked(ScoreSystem::AC_Completed));
  LevelsScreen::Hide();
  show({0, 30});
  EXPECT_TRUE(unlocked(ScoreSystem::AC_Completed));
  EXPECT_EQ(gametest::notices(root).size(), 1u);
}

TEST_F(LevelsScreenTest, FourRollOversWithinOneCheckAreMenuFunThreeNeverAre) {
  show({0});
  // Three per check, again and again: each check takes five off the count.
  for (int round = 0; round < 4; ++round) {
    for (int level : {7, 8, 9}) over(level);
    game.wait(250);
  }
  EXPECT_FALSE(unlocked(ScoreSystem::AC_LevelsPlay));
  for (int level : {13, 14, 15, 16}) over(level);
  game.wait(250);
  EXPECT_TRUE(unlocked(ScoreSystem::AC_LevelsPlay));
}

TEST_F(LevelsScreenTest, TheInertButtonAndTheButterflyHideAchievements) {
  LevelsScreen& screen = show({0});
  clickOn(*screen.notWorking);
  EXPECT_TRUE(unlocked(ScoreSystem::AC_BrokenButton));
  // Silence before the butterfly is clicked shows that the sound heard afterwards comes from that
  // click.
  EXPECT_FALSE(SoundSystem::IsPlaying(Sounds::snd_Blooper));

  EXPECT_TRUE(screen.decorGuy->buttonMode) << "a hand cursor";
  clickOn(*screen.decorGuy);
  EXPECT_TRUE(SoundSystem::IsPlaying(Sounds::snd_Blooper));
  EXPECT_TRUE(unlocked(ScoreSystem::AC_SecretSpeaker));
  clickOn(*screen.decorGuy);
  EXPECT_TRUE(unlocked(ScoreSystem::AC_SecretSpeaker));

  // Starting a level fades the secret message out.
  click(1);
  game.run(200);
  EXPECT_FALSE(SoundSystem::IsPlaying(Sounds::snd_Blooper));
}

TEST_F(LevelsScreenTest, ThePlayButtonOfTheMenuLeadsHereAndTheMenuButtonBack) {
  ASSERT_TRUE(MainMenu::instance) << "the game opens on the menu";
  clickOn(*MainMenu::instance->playBtn);
  EXPECT_FALSE(MainMenu::instance);
  ASSERT_TRUE(LevelsScreen::instance);
  EXPECT_EQ(root.getChildIndex(*LevelsScreen::instance), 0);
  // This opening does not go through show(), so the first frame is run by hand.
  game.frame();
  clickOn(*LevelsScreen::instance->mainBtn);
  EXPECT_FALSE(LevelsScreen::instance);
  EXPECT_TRUE(LevelsScreen::Levels.empty());
  EXPECT_TRUE(MainMenu::instance);
  EXPECT_TRUE(GameSettings::Cam->GetGameObjects<VerletPoint>().empty());
}
