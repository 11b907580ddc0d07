// A level in play through the program's own start (--start-level), the pointer on the stage:
// the overview, a throw from the wind-up to the heroine's basket, the last flower, the boat's
// jumps, combos, the pointer while the ladybug is fetched and outside the window, a stall in
// mid-flight, the allocations of play and the teardown.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Particles/ParticleSystem.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Game/Objects/Fish.hpp"
#include "Game/Objects/FlowerKinds.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Game/Objects/LevelFixture.hpp"
#include "Game/Objects/PickableItem.hpp"
#include "Game/Objects/Seagull.hpp"
#include "Game/Particles/FlowerBurst.hpp"
#include "Game/Particles/HeroHitStars.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/ComboNotif.hpp"
#include "Game/UI/ScoreDisplay.hpp"
#include "Runtime/Display/TextField.hpp"
#include "Support/AllocationCounter.hpp"

namespace {

using leveltest::Level;

bool unlocked(const Achievement& a) { return !ScoreSystem::IsAchievementAvailabe(a); }

/// One flower straight above the boat's start, for the levels of these tests ("Level8" is
/// level 7, "Level9" level 8).
const char* kOneFlower = R"({
  "Level8": {"children": [{"symbol": "WhiteFlower", "x": 400, "y": 200}]},
  "Level9": {"children": []}
})";

/// Level 3: three flowers in a column straight above the boat's start, two on the way of a
/// throw up to the right, and one out of reach, so that the level goes on.
const char* kColumn = R"({
  "Level4": {"children": [{"symbol": "WhiteFlower", "x": 400, "y": 300},
                          {"symbol": "BlueFlower", "x": 400, "y": 200},
                          {"symbol": "PinkFlower", "x": 400, "y": 100},
                          {"symbol": "WhiteFlower", "x": 562, "y": 198},
                          {"symbol": "WhiteFlower", "x": 628, "y": 99},
                          {"symbol": "WhiteFlower", "x": 50, "y": -950}]}
})";

int combosShown() {
  int shown = 0;
  for (const ComboNotif* n : gametest::notices(*GameSession::game))
    if (n->comboLbl && n->comboLbl->text().starts_with("Combo x ")) ++shown;
  return shown;
}

TEST_F(Level, InputBeforeThePanIsIgnoredThenThePanRunsToThePlay) {
  start(1);
  ASSERT_TRUE(GameSession::currentLevel);
  EXPECT_EQ(level().Index, 1);
  EXPECT_EQ(level().TotalFlowers, 4);
  EXPECT_EQ(level().flowersBin.size(), 4u);
  EXPECT_DOUBLE_EQ(level().HighestObjectPos(), -120);
  EXPECT_FALSE(level().hero->arrow->visible());

  // Before the pan has started neither a release nor a double tap does anything.
  game->run(300);
  release(400, 100);
  stage().pointerDown(400, 100);
  stage().pointerUp(400, 100);
  game->run(700);
  ASSERT_NE(GameSession::gameState, GameState::Playing);
  EXPECT_EQ(bug(), nullptr);
  EXPECT_TRUE(level().hero->CanThrow());
  EXPECT_FALSE(level().boat->jumping);
  EXPECT_LT(cam().Pos.y, -100) << "the camera pans up to the top of the level";

  ASSERT_TRUE(untilPlaying());
  EXPECT_EQ(cam().GetAttachedObject(), level().hero);
  EXPECT_TRUE(level().hero->arrow->visible());
  EXPECT_TRUE(unlocked(ScoreSystem::AC_Overview));
}

TEST_F(Level, APressDuringThePanSkipsItToThePlayAndThrowsNothing) {
  start(1);
  game->run(1500);
  ASSERT_NE(GameSession::gameState, GameState::Playing);
  ASSERT_LT(cam().Pos.y, -100);

  stage().pointerMove(400, 100);
  stage().pointerDown(400, 100);
  EXPECT_EQ(GameSession::gameState, GameState::Playing) << "play begins with the press";
  EXPECT_EQ(cam().GetAttachedObject(), level().hero);
  EXPECT_TRUE(level().hero->arrow->visible());
  EXPECT_TRUE(game->root->ifAddStillLoading) << "level 1 asks for its interstitial as play begins";
  game->frame();
  EXPECT_DOUBLE_EQ(cam().Pos.y, 1) << "straight back to the boat";
  EXPECT_FALSE(level().MouseIsDown()) << "the skipping press does not steer";
  stage().pointerUp(400, 100);
  game->run(1000);
  EXPECT_EQ(bug(), nullptr) << "its release throws nothing";
  EXPECT_TRUE(level().hero->CanThrow());

  // What was left of the pan never comes back: the camera stays with the hero, and the input
  // is mapped once (one release, one ladybug).
  game->run(6000);
  if (rt::Advertising* ads = game->root->Ads(); ads && ads->showing()) ads->dismiss();
  EXPECT_EQ(cam().GetAttachedObject(), level().hero);
  EXPECT_DOUBLE_EQ(cam().Pos.y, 1);
  release(400, 100);
  game->frame();
  game->run(500);
  EXPECT_EQ(cam().GetGameObjects<LadyBug>().size(), 1u) << "the next release throws, once";
}

TEST_F(Level, AThrowGathersTheFlowerScoresItWithTheMultiplierAndComesHome) {
  start(1);
  ASSERT_TRUE(untilPlaying());
  ScoreSystem::Multiplier = 1.4;  // as after a bird
  throwAt({400, 200});
  EXPECT_FALSE(level().hero->CanThrow());
  EXPECT_EQ(bug(), nullptr) << "the wind-up comes first";
  // A second release before the ladybug is on its way throws nothing more.
  game->run(200);
  throwAt({300, 200});

  double flyTimeAtHit = 0;
  ASSERT_TRUE(runUntil([&] {
    if (bug()) flyTimeAtHit = bug()->flyTime;
    return level().FlowersGathered == 1;
  }));
  EXPECT_EQ(cam().GetAttachedObject(), bug());
  EXPECT_EQ(cam().GetGameObjects<LadyBug>().size(), 1u);
  EXPECT_DOUBLE_EQ(ScoreSystem::Score(), 10 * 1.4 + std::trunc(flyTimeAtHit / 100));
  EXPECT_EQ(level().flowersBin.size(), 3u);
  EXPECT_EQ(bug()->flowerThisThrow, 1);

  // Into the water, fetched by Pemmy, and the hero may throw again.
  ASSERT_TRUE(runUntil([] { return bug() && bug()->WaterSafeBelt(); }));
  EXPECT_TRUE(unlocked(ScoreSystem::AC_Overboard));
  ASSERT_TRUE(runUntil([] { return level().heroF->AnimState() == "pick"; }, 20000));
  EXPECT_FALSE(SoundSystem::IsPlaying(Sounds::snd_Reel)) << "the reel is quiet during the pick";
  ASSERT_TRUE(untilHome());
  EXPECT_EQ(cam().GetAttachedObject(), level().hero);
  EXPECT_TRUE(level().hero->arrow->visible());
  EXPECT_EQ(GameSession::gameState, GameState::Playing);
  EXPECT_FALSE(level().heroF->string) << "the line end goes with the pick";
}

TEST_F(Level, TheLastFlowerHomeCompletesTheLevel) {
  start(7, kOneFlower, {0, 1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(untilPlaying());
  throwAt({400, 200});
  ASSERT_TRUE(runUntil([] { return level().FlowersGathered == 1; }));
  EXPECT_EQ(GameSession::gameState, GameState::Playing) << "complete only once the ladybug is home";
  ASSERT_TRUE(runUntil([] { return GameSession::gameState == GameState::Results; }, 30000));
  EXPECT_EQ(GameSession::GameProgress.back(), 7);
  ASSERT_TRUE(ScoreSystem::MaxScores);
  EXPECT_DOUBLE_EQ((*ScoreSystem::MaxScores)[6], ScoreSystem::Score());
  EXPECT_FALSE(level().hero->CanThrow());
  // The results have ended the input: nothing throws any more.
  game->run(500);
  throwAt({400, 100});
  game->run(600);
  EXPECT_EQ(bug(), nullptr);
}

TEST_F(Level, ALevelWithoutFlowersCompletesWhenTheFirstThrowIsHome) {
  start(8, kOneFlower, {0, 1, 2, 3, 4, 5, 6, 7});
  ASSERT_TRUE(untilPlaying());
  EXPECT_EQ(level().TotalFlowers, 0);
  game->run(100);
  EXPECT_EQ(GameSession::gameState, GameState::Playing);
  throwAt({200, 300});
  ASSERT_TRUE(runUntil([] { return GameSession::gameState == GameState::Results; }, 30000));
  EXPECT_EQ(GameSession::GameProgress.back(), 8);
}

// Level 2 for the tests that go on past the first throw: level 1 asks for the house card then,
// which keeps the presses to itself while it is up.
TEST_F(Level, DoubleTapsJumpTheBoatAndTheFifteenthWinsOlympics) {
  start(2);
  ASSERT_TRUE(untilPlaying());
  Boat& boat = *level().boat;
  for (int jump = 1; jump <= 15; ++jump) {
    stage().pointerMove(400, 500);
    stage().pointerDown(400, 500);
    stage().pointerUp(400, 500);
    stage().pointerDown(400, 500);
    stage().pointerUp(400, 500);
    ASSERT_TRUE(boat.jumping) << "jump " << jump;
    EXPECT_EQ(boat.jumpCount, static_cast<unsigned>(jump));
    EXPECT_EQ(unlocked(ScoreSystem::AC_Olympiics), jump == 15) << "jump " << jump;
    ASSERT_TRUE(runUntil([&] { return !boat.jumping; }, 5000));
    EXPECT_DOUBLE_EQ(boat.Pos.y, Boat::WaterLineY);
    // The first release of each tap threw; let that ladybug come home.
    ASSERT_TRUE(untilHome());
  }
}

TEST_F(Level, AThrowFromAJumpSkipsTheWindUp) {
  start(1);
  ASSERT_TRUE(untilPlaying());
  level().boat->Jump();
  game->frame();
  throwAt({600, 100});
  EXPECT_TRUE(bug()) << "launched in the release itself";
}

TEST_F(Level, ThreeFlowersInOneThrowShowTheBestComboAndALesserOneLaterShowsNothing) {
  start(3, kColumn, {0, 1, 2});
  ASSERT_TRUE(untilPlaying());
  throwAt({level().hero->Pos.x, 0});  // straight up the column
  ASSERT_TRUE(runUntil([] { return bug() && bug()->WaterSafeBelt(); }, 20000));
  EXPECT_EQ(level().FlowersGathered, 3);
  EXPECT_EQ(ScoreSystem::MaxCombo, 3);
  ASSERT_EQ(combosShown(), 1);
  EXPECT_EQ(gametest::notices(*GameSession::game).back()->comboLbl->text(), "Combo x 3");
  ASSERT_TRUE(untilHome());
  game->run(5000);  // the notice slides away
  ASSERT_EQ(combosShown(), 0);

  // Two in one throw are no better than the best since the game started: no notice.
  throwAt({650, 0});
  ASSERT_TRUE(runUntil([] { return bug() && bug()->WaterSafeBelt(); }, 20000));
  EXPECT_EQ(bug()->flowerThisThrow, 2);
  EXPECT_EQ(level().FlowersGathered, 5);
  EXPECT_EQ(combosShown(), 0);
  EXPECT_EQ(ScoreSystem::MaxCombo, 3);
}

TEST_F(Level, WhileTheLadybugIsFetchedReleasesThrowNothingButTheBoatStillSteersAndJumps) {
  start(2);
  ASSERT_TRUE(untilPlaying());
  throwAt({700, 0});
  ASSERT_TRUE(runUntil([] { return level().heroF->AnimState() == "throw"; }, 20000)) << "Pemmy casts";
  const std::weak_ptr<LadyBug> fetched = bug();

  // Holding the pointer far left drives the boat left; the release throws nothing.
  Boat& boat = *level().boat;
  const double x0 = boat.Pos.x;
  stage().pointerMove(20, 300);
  stage().pointerDown(20, 300);
  game->run(500);
  EXPECT_LT(boat.Pos.x, x0 - 10);
  stage().pointerUp(20, 300);
  game->frame();
  EXPECT_EQ(boat.Velocity.x, 0) << "a release stops the boat";
  EXPECT_FALSE(level().hero->CanThrow());
  EXPECT_EQ(cam().GetGameObjects<LadyBug>().size(), 1u);
  EXPECT_EQ(bug(), fetched.lock());

  // A double tap jumps; when the pick ends in mid-jump the hero may throw again only once the
  // boat is back on the water.
  ASSERT_TRUE(runUntil([] { return level().heroF->AnimState() == "pick"; }, 20000));
  stage().pointerDown(400, 300);
  stage().pointerUp(400, 300);
  stage().pointerDown(400, 300);
  stage().pointerUp(400, 300);
  ASSERT_TRUE(boat.jumping);
  ASSERT_TRUE(runUntil([] { return level().heroF->AnimState() == "idle"; }, 5000));
  ASSERT_TRUE(boat.jumping) << "the pick is over before the jump";
  game->run(100);
  EXPECT_FALSE(level().hero->CanThrow()) << "not while the boat is in the air";
  ASSERT_TRUE(runUntil([] { return level().hero->CanThrow(); }, 5000));
  EXPECT_FALSE(boat.jumping);
  EXPECT_EQ(cam().GetAttachedObject(), level().hero);
}

TEST_F(Level, APointerReleasedOutsideTheWindowThrowsThatWayAndStopsTheBoat) {
  start(1);
  ASSERT_TRUE(untilPlaying());
  Boat& boat = *level().boat;
  stage().pointerMove(780, 300);
  stage().pointerDown(780, 300);
  game->run(300);
  EXPECT_GT(boat.Velocity.x, 0) << "steering right";
  // Dragged on past the right edge of the window and let go there.
  stage().pointerMove(900, 300);
  stage().pointerUp(900, 300);
  EXPECT_FALSE(level().MouseIsDown());
  EXPECT_EQ(boat.Velocity.x, 0);
  EXPECT_FALSE(level().hero->CanThrow()) << "counted as a release: the hero throws";
  game->run(450);
  ASSERT_TRUE(bug());
  EXPECT_GT(bug()->Velocity.x, 0) << "towards where the pointer was let go";
}

/// Level 5, whose pigs fly: a bird of many lives and a pair of teleports on the way of the
/// throws, and flowers high up for the pigs to carry the ladybug to.
const char* kBusySky = R"({"Level6": {"children": [
  {"symbol": "WhiteFlower", "x": 60, "y": -950}, {"symbol": "WhiteFlower", "x": 400, "y": -950},
  {"symbol": "WhiteFlower", "x": 740, "y": -950},
  {"symbol": "Bird", "name": "boss_99", "x": 600, "y": 150},
  {"symbol": "HeartTeleport", "x": 200, "y": 150}, {"symbol": "HeartTeleport", "x": 650, "y": -300}]}})";

TEST_F(Level, OnceTheLevelHasMadeWhatComesAndGoesPlayAllocatesNothing) {
  start(5, kBusySky, {0, 1, 2, 3, 4});
  ASSERT_TRUE(untilPlaying());
  level().TotalFlowers += 100;  // the level goes on whatever the pigs gather
  const rt::Point aims[] = {{650, 150}, {150, 150}, {720, 300}, {80, 250}, {600, 0}, {200, 0}};
  struct Seen {
    int grabs = 0;
    bool stars = false;   // a burst of stars was in the registry
    bool petals = false;  // and a gathered flower's burst
  };
  // What the throws saw, and the flowers they gather: every throw gathers one of these, parked
  // out of sight until it is put on the ladybug's way in the middle of its flight (made now:
  // play makes no flowers).
  struct Watch {
    Seen seen;
    std::vector<std::shared_ptr<BlueFlower>> parked;
    std::size_t next = 0;
    bool placed = false;  // this throw's flower is out
  } watch;
  for (int i = 0; i < 7 * 6; ++i) {
    watch.parked.push_back(GameArt::Make<BlueFlower>("BlueFlower"));
    watch.parked.back()->Pos = {-4000, 300};
    cam().Add(watch.parked.back(), "Front");
  }
  level().flowersBin.reserve(level().flowersBin.size() + watch.parked.size());
  // The ladybug is the one the camera follows (asking the camera for its objects would make a
  // list, which is the test's allocation, not the game's).
  const auto oneThrow = [&](rt::Point aim) {
    throwAt(aim);
    game->run(450);
    const auto flying = std::dynamic_pointer_cast<LadyBug>(cam().GetAttachedObject());
    ASSERT_TRUE(flying);
    watch.placed = false;
    // One reference and a pointer: the function holds them without allocating.
    const bool home = runUntil(
        [&watch, f = flying.get()] {
          const LadyBug& flying = *f;
          if (flying.transported) ++watch.seen.grabs;
          if (!watch.placed && flying.flyTime > 300 && !flying.WaterSafeBelt()) {
            watch.parked[watch.next]->Pos = flying.Pos;
            level().flowersBin.push_back(watch.parked[watch.next++]);
            watch.placed = true;
          }
          for (const auto& s : ParticleManager::getInstance().Systems()) {
            watch.seen.stars |= s->Kind == &HeroHitStars::Recipe;
            watch.seen.petals |= s->Kind == &FlowerBurst::Of("BlueFlower").Recipe;
          }
          return level().hero->CanThrow() && !flying.parent();
        },
        40000);
    ASSERT_TRUE(home);
  };
  // The first throws make the ladybug, the splashes, the water's waves, the bursts and the
  // creatures that play reuses. Every achievement counts as won before, as for a player who has
  // them all: a first win saves the progress and shows a notice.
  for (int round = 0; round < 6; ++round)
    for (const rt::Point aim : aims) oneThrow(aim);
  std::vector<Achievement> won;
  for (const Achievement* a : ScoreSystem::Achievements()) {
    won.push_back(*a);
    won.back().available = 0;
  }
  ScoreSystem::LoadAchievements(won);
  game->run(10000);  // the notices of the warm-up have gone
  const double multiplierBefore = ScoreSystem::Multiplier;
  const int gatheredBefore = level().FlowersGathered;
  watch.seen = {};

  testsupport::AllocationCounter count;
  for (const rt::Point aim : aims) oneThrow(aim);
  EXPECT_EQ(count.allocations(), 0u);

  // What the window held: flights, reels, fish, seagulls, pigs, bird hits, gathered flowers.
  EXPECT_FALSE(level().fishBin.empty());
  EXPECT_FALSE(level().seagullBin.empty());
  EXPECT_FALSE(level().pigBin.empty());
  EXPECT_GT(ScoreSystem::Multiplier, multiplierBefore) << "the bird was hit";
  EXPECT_GE(level().FlowersGathered - gatheredBefore, 6) << "a flower a throw, with its burst and its points";
  EXPECT_TRUE(watch.seen.petals);
  EXPECT_GT(watch.seen.grabs, 0) << "a pig carried the ladybug";
  EXPECT_TRUE(watch.seen.stars) << "the ladybug knocked on the heroine, the basket or the boat";
}

// A throw straight up through three flowers of different kinds: each gather bursts in its kind's
// petals and floats its exact gain in its colour, and the panel in the corner follows the score
// and the flowers left, shown only while the level is played.
TEST_F(Level, GathersShowTheirGainAndThePanelFollowsTheScoreOnlyDuringPlay) {
  start(3, kColumn, {0, 1, 2});
  const auto* panel = dynamic_cast<const ScoreDisplay*>(level().scoreDisplay.get());
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->scoreLbl() && panel->flowersLbl());
  game->run(1000);
  EXPECT_FALSE(panel->visible()) << "not during the overview";
  ASSERT_TRUE(untilPlaying());
  game->frame();
  EXPECT_TRUE(panel->visible());
  EXPECT_EQ(panel->scoreLbl()->text(), "0");
  EXPECT_EQ(panel->flowersLbl()->text(), "6");

  throwAt({400, 100});
  int seen = 0;
  double score = 0;
  const auto shownGain = [] {
    const ScorePopup* last = nullptr;
    for (const auto& p : level().popups->Popups())
      if (p->Rising() && (!last || p->Age() < last->Age())) last = p.get();
    return last;
  };
  while (seen < 3) {
    ASSERT_TRUE(runUntil([&] { return level().FlowersGathered > seen; }, 5000)) << seen;
    ++seen;
    const std::string kind = seen == 1 ? "WhiteFlower" : seen == 2 ? "BlueFlower" : "PinkFlower";
    SCOPED_TRACE(kind);
    const ScorePopup* popup = shownGain();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Label().text(), "+" + std::to_string(std::lround(ScoreSystem::Score() - score)));
    EXPECT_EQ(popup->Label().format().color, FlowerBurst::Of(kind).PointsColour);
    bool burst = false;
    for (const auto& sys : ParticleManager::getInstance().Systems())
      burst |= sys->Kind == &FlowerBurst::Of(kind).Recipe;
    EXPECT_TRUE(burst);
    score = ScoreSystem::Score();
    game->frame();
    EXPECT_EQ(panel->scoreLbl()->text(), ScoreSystem::ScoreFormatted());
    EXPECT_EQ(panel->flowersLbl()->text(), std::to_string(level().TotalFlowers - level().FlowersGathered));
  }
  EXPECT_EQ(panel->flowersLbl()->text(), "3");
  // Back on the level selection the panel has gone with the level.
  const std::shared_ptr<GameObject> kept = level().scoreDisplay;
  level().QuitToLevels();
  game->run(500);
  EXPECT_FALSE(GameSession::currentLevel);
  EXPECT_FALSE(kept->parent());
}

/// A stall of 8 s at different moments of a throw: rising, near its top, falling.
struct Stall : Level, ::testing::WithParamInterface<double> {};

TEST_P(Stall, TheFlyingLadybugStillEndsInTheWaterAndComesHome) {
  start(1);
  ASSERT_TRUE(untilPlaying());
  throwAt({700, 0});
  game->run(400 + GetParam());
  ASSERT_TRUE(bug());
  game->frame(8000);  // the machine slept
  ASSERT_TRUE(bug()) << "a capped step keeps it in the scene";
  EXPECT_GT(bug()->Pos.x, 0);
  EXPECT_LT(bug()->Pos.x, 800);
  ASSERT_TRUE(runUntil([] { return bug() && bug()->WaterSafeBelt(); }, 15000));
  ASSERT_TRUE(untilHome());
}

INSTANTIATE_TEST_SUITE_P(Level, Stall, ::testing::Values(100.0, 900.0, 1600.0));

TEST_F(Level, QuittingDuringAFlightRemovesTheLadybugAndTheTeardownLeavesNothing) {
  start(1);
  ASSERT_TRUE(untilPlaying());
  throwAt({250, 120});
  game->run(600);
  ASSERT_TRUE(bug());
  const std::weak_ptr<LadyBug> flying = bug();

  int rateAsks = 0;
  GameSession::game->addEventListener(GameSession::ShowRateNotice, [&](rt::Event&) { ++rateAsks; });
  const auto kept = GameSession::currentLevel;
  kept->Remove();
  EXPECT_FALSE(GameSession::currentLevel);
  EXPECT_EQ(GameSession::gameState, GameState::Stopped);
  EXPECT_EQ(rateAsks, 1);
  for (const char* name : {"Back", "Front"}) {
    EXPECT_TRUE(cam().GetLayer(name)->objBin.empty()) << name;
    EXPECT_TRUE(cam().GetLayer(name)->gameObjects.empty()) << name;
  }
  EXPECT_TRUE(ParticleManager::getInstance().Systems().empty());
  EXPECT_EQ(cam().GetAttachedObject(), nullptr);
  kept->Remove();  // a second teardown changes nothing
  EXPECT_EQ(rateAsks, 1);
  game->run(3000);  // the spawners and the hand-over find no level
  EXPECT_TRUE(cam().GetGameObjects().empty());
  EXPECT_TRUE(flying.expired());
}

}  // namespace
