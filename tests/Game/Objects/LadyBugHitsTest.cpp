// What the flying ladybug hits and what each hit is worth: flowers with the multiplier and the
// flight bonus, several in one frame, presents, the net's hoop and rim, hidden coins, teleport
// pairs, birds and butterflies, and the achievements each registers.

#include "Game/LadyBugHits.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Particles/ParticleManager.hpp"
#include "Game/Objects/FlowerKinds.hpp"
#include "Game/Particles/FlowerBurst.hpp"
#include "Game/UI/ScorePopups.hpp"
#include "PlayFixture.hpp"

namespace {

using Hits = playtest::Play;

/// The popup launched last: the youngest one rising, or null.
const ScorePopup* lastPopup(const Hits& t) {
  // The youngest is the rising popup with the smallest age. The comparison is strict, so among
  // equal ages the first in pool order is kept. The pointer belongs to the pool, and null means
  // that no popup is rising.
  const ScorePopup* last = nullptr;
  for (const auto& p : t.level.popups->Popups())
    if (p->Rising() && (!last || p->Age() < last->Age())) last = p.get();
  return last;
}

// Puts the item in the scene and also in flowersBin, which is the list HitItems works through and
// removes gathered items from. The returned pointer lets a test inspect the item after it has left
// that list.
template <class T>
std::shared_ptr<T> addItem(Hits& t, rt::Point pos, double w = 30, double h = 30) {
  auto p = t.item<T>(pos, w, h);
  t.level.flowersBin.push_back(p);
  return p;
}

// Each kind scores its own constant times the multiplier, plus one unmultiplied point for every
// whole 100 ms of flight.
TEST_F(Hits, EveryFlowerKindScoresItsClassPointsTimesTheMultiplierPlusTheFlightBonus) {
  struct Case {
    const char* name;
    // A lambda without captures converts to a plain function pointer, so each row can build its
    // own type while the loop handles them all as Flower.
    std::shared_ptr<Flower> (*make)(Hits&);
    double points;
  };
  const Case cases[] = {
      {"WhiteFlower",
       [](Hits& t) -> std::shared_ptr<Flower> {
         return addItem<WhiteFlower>(t, {400, 300});
       },
       10},
      {"BlueFlower",
       [](Hits& t) -> std::shared_ptr<Flower> {
         return addItem<BlueFlower>(t, {400, 300});
       },
       15},
      {"OrangeFlower",
       [](Hits& t) -> std::shared_ptr<Flower> {
         return addItem<OrangeFlower>(t, {400, 300});
       },
       20},
      {"PinkFlower",
       [](Hits& t) -> std::shared_ptr<Flower> {
         return addItem<PinkFlower>(t, {400, 300});
       },
       25},
      {"VioletFlower",
       [](Hits& t) -> std::shared_ptr<Flower> {
         return addItem<VioletFlower>(t, {400, 300});
       },
       30},
      {"SunFlower",
       [](Hits& t) -> std::shared_ptr<Flower> {
         return addItem<SunFlower>(t, {400, 300});
       },
       35},
      {"ShineFlower",
       [](Hits& t) -> std::shared_ptr<Flower> {
         return addItem<ShineFlower>(t, {400, 300});
       },
       50},
      // A flower of a kind without points still counts as a flower.
      {"Flower",
       [](Hits& t) -> std::shared_ptr<Flower> {
         return addItem<Flower>(t, {400, 300});
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScoreSystem::Reset();
    // Set after the reset, so the case does not depend on the multiplier a reset leaves.
    ScoreSystem::Multiplier = 1.5;
    level = {};
    // Two flowers are expected but one is placed, so gathering it does not complete the level.
    level.TotalFlowers = 2;
    auto f = c.make(*this);
    bug->flyTime = 1299;  // 12 whole tenths
    bug->flowerThisThrow = 0;
    // Starts from a slowed game, to show below that gathering a flower brings the factor back to
    // 0.1.
    EngineSettings::SpeedFactor = 0.02;
    placeBug({400, 300});
    LadyBugHits::HitItems(*bug, level);
    // A white flower gives 10 * 1.5 + 12 = 27 and a shine flower 50 * 1.5 + 12 = 87. The kind
    // without points still earns the 12 of the flight bonus.
    EXPECT_DOUBLE_EQ(ScoreSystem::Score(), c.points * 1.5 + 12);
    EXPECT_EQ(level.FlowersGathered, 1);
    EXPECT_EQ(bug->flowerThisThrow, 1);
    EXPECT_TRUE(level.flowersBin.empty());
    EXPECT_TRUE(f->wasHit);
    EXPECT_DOUBLE_EQ(EngineSettings::SpeedFactor, 0.1);
    // It fades over 100 ms and leaves the scene; it was out of the list at once.
    vt.wait(50);
    EXPECT_NEAR(f->alpha(), 0.5, 1e-9);
    vt.wait(60);
    EXPECT_FALSE(inScene(*f));
  }
}

// Links the two halves of a hit: HitCreatures raises the shared multiplier, and HitItems later
// applies it to the flower's points.
TEST_F(Hits, TwoBirdHitsBeforeAFlowerMultiplyItsClassPointsButNotTheFlightBonus) {
  for (int i = 0; i < 2; ++i) {
    auto b = creature<Bird>({200, 200});
    // One hit takes one life, so a bird with two is still there afterwards. Each pass makes a new
    // bird and replaces the list with it.
    b->Life = 2;  // stays in the list
    level.butterflyBin = {b};
    placeBug({200, 200}, {3, -4});
    ASSERT_TRUE(LadyBugHits::HitCreatures(*bug, level));
  }
  // Compared exactly on purpose: adding 0.4 twice in doubles lands just below 1.8, and this pins
  // the way the sum is built up.
  EXPECT_EQ(ScoreSystem::Multiplier, 1.7999999999999998);  // 1 + 0.4 + 0.4, in that order
  auto f = addItem<WhiteFlower>(*this, {400, 300});
  level.TotalFlowers = 5;
  bug->flyTime = 2500;
  placeBug({400, 300});
  LadyBugHits::HitItems(*bug, level);
  // About 18 for the flower plus 25 for 2500 ms of flight, some 43 in all. Multiplying the bonus
  // too would give about 63.
  EXPECT_DOUBLE_EQ(ScoreSystem::Score(), 10 * 1.7999999999999998 + 25);
}

// The three near flowers sit between two distant ones in the list, so removing several during one
// walk must neither skip a neighbour nor disturb what remains.
TEST_F(Hits, OneFrameOverThreeFlowersGathersAllThreeAndLeavesTheOthers) {
  auto far = addItem<BlueFlower>(*this, {100, 100});
  auto a = addItem<WhiteFlower>(*this, {400, 300});
  auto b = addItem<PinkFlower>(*this, {405, 300});
  auto c = addItem<SunFlower>(*this, {410, 302});
  auto far2 = addItem<ShineFlower>(*this, {700, 100});
  level.TotalFlowers = 5;
  // No flight time means no bonus, so the total is just 10 + 25 + 35 = 70.
  bug->flyTime = 0;
  placeBug({405, 300});
  LadyBugHits::HitItems(*bug, level);
  EXPECT_EQ(bug->flowerThisThrow, 3);
  EXPECT_EQ(level.FlowersGathered, 3);
  EXPECT_DOUBLE_EQ(ScoreSystem::Score(), 10 + 25 + 35);
  ASSERT_EQ(level.flowersBin.size(), 2U);
  // The survivors keep their order.
  EXPECT_EQ(level.flowersBin[0], far);
  EXPECT_EQ(level.flowersBin[1], far2);
  // A gathered flower is never gathered again, even while it fades.
  LadyBugHits::HitItems(*bug, level);
  EXPECT_EQ(level.FlowersGathered, 3);
}

TEST_F(Hits, APresentScoresTwoHundredTimesTheMultiplierAndItsAchievement) {
  auto p = addItem<Present>(*this, {300, 250});
  ScoreSystem::Multiplier = 1.2;
  placeBug({300, 250}, {2, 3});
  LadyBugHits::HitItems(*bug, level);
  // 200 * 1.2 = 240, with no flight bonus added.
  EXPECT_DOUBLE_EQ(ScoreSystem::Score(), 240);
  EXPECT_TRUE(unlocked(ScoreSystem::AC_Present));
  EXPECT_TRUE(p->wasHit);
  EXPECT_TRUE(level.flowersBin.empty());
  EXPECT_EQ(bug->Velocity, (rt::Point{2, 3}));  // it flies on unchanged
  EXPECT_EQ(level.FlowersGathered, 0);          // not a flower
}

TEST_F(Hits, AHiddenCoinShowsBouncesAndScoresAThousandWhateverTheMultiplier) {
  auto coin = addItem<CoinBin>(*this, {500, 200});
  EXPECT_DOUBLE_EQ(coin->alpha(), 0);  // invisible until hit
  // With the multiplier applied the coin would give 3000 instead of 1000.
  ScoreSystem::Multiplier = 3;
  placeBug({500, 200}, {1, 5});
  LadyBugHits::HitItems(*bug, level);
  EXPECT_DOUBLE_EQ(coin->alpha(), 1);
  EXPECT_DOUBLE_EQ(ScoreSystem::Score(), 1000);
  // The vertical speed is reversed at full strength, 5 to -5, and the sideways speed is kept. The
  // rim of a net, by contrast, takes some of the speed away.
  EXPECT_EQ(bug->Velocity, (rt::Point{1, -5}));
  EXPECT_TRUE(unlocked(ScoreSystem::AC_HiddenCoin));
  EXPECT_TRUE(level.flowersBin.empty());
  // Longer than the 100 ms of the fade.
  vt.wait(150);
  EXPECT_FALSE(inScene(*coin));
}

// The hoop: within 22 of the centre, falling, from above, slower sideways than 12, charged.
TEST_F(Hits, ANetScoresOnlyAFallingLadybugThroughItsHoopAndBouncesOffTheRim) {
  struct Case {
    const char* name;
    double dx, dy;  // ladybug's place from the net's centre
    rt::Point velocity;
    bool scores;
    double vyAfter;  // vertical velocity after the test
  };
  // The first two rows straddle the edge of the hoop, 22 in and 23 out. The other three are
  // centred, so only the named condition can refuse them: direction, a sideways speed of exactly
  // 12, or a height of 9 above the centre where 12 is enough. Only the rim bounces, turning 4 into
  // -3.2, which is four fifths of the speed reversed; the other misses leave the vertical speed
  // alone.
  const Case cases[] = {
      {"through the hoop, 22 off centre", 22, -12, {5, 4}, true, 4},
      {"on the rim, 23 off centre", 23, -12, {5, 4}, false, -3.2},
      {"rising through it", 0, -12, {5, -4}, false, -4},
      {"too fast sideways", 0, -12, {12, 4}, false, 4},
      {"from below the hoop", 0, -9, {5, 4}, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScoreSystem::Reset();
    level = {};
    auto net = addItem<BasketBallNet>(*this, {400, 300}, 60, 40);
    placeBug({400 + c.dx, 300 + c.dy}, c.velocity);
    LadyBugHits::HitItems(*bug, level);
    EXPECT_DOUBLE_EQ(ScoreSystem::Score(), c.scores ? 300 : 0);
    EXPECT_EQ(net->Life, c.scores ? 2 : 3);
    // Scoring discharges the net, while a miss or a bounce leaves it charged.
    EXPECT_EQ(net->Charged, !c.scores);
    EXPECT_DOUBLE_EQ(bug->Velocity.y, c.vyAfter);
    if (c.scores) {
      // The sideways speed is dropped and the ladybug is moved from 422 to the net's centre at
      // 400, while the fall goes on at 4.
      EXPECT_DOUBLE_EQ(bug->Velocity.x, 0);
      EXPECT_DOUBLE_EQ(bug->Pos.x, 400);  // it drops straight through
      EXPECT_EQ(net->LayerDepth(), bug->LayerDepth() + 1);
    }
    // Unlike a flower, a net that was hit stays in the list as long as it has lives left.
    EXPECT_EQ(level.flowersBin.size(), 1U);
    // Clearing the level empties only its lists, so the net is taken out of the scene here, before
    // the next case puts another in the same place.
    net->Remove();
  }
}

TEST_F(Hits, ANetTakesThreeBasketsFiveHundredMillisecondsApartThenFades) {
  auto net = addItem<BasketBallNet>(*this, {400, 300}, 60, 40);
  ScoreSystem::Multiplier = 2;
  // Places the ladybug 12 above the net's centre, falling and slow sideways, which meets every
  // condition for a basket, so the net's charge alone decides the result.
  auto basket = [&] {
    placeBug({400, 288}, {1, 4});
    LadyBugHits::HitItems(*bug, level);
  };
  basket();
  // 300 times the multiplier of 2.
  EXPECT_DOUBLE_EQ(ScoreSystem::Score(), 600);
  EXPECT_TRUE(unlocked(ScoreSystem::AC_Sports));
  // A second basket within 500 ms finds the net discharged: no score, no bounce.
  vt.wait(400);
  basket();
  EXPECT_DOUBLE_EQ(ScoreSystem::Score(), 600);
  EXPECT_DOUBLE_EQ(bug->Velocity.y, 4);
  // The refused try must not restart the recharge: the net is ready 550 ms after the first basket,
  // though only about 150 ms have passed since the try.
  vt.wait(150);
  basket();
  EXPECT_EQ(net->Life, 1);
  // Two baskets are not enough for this achievement; it comes with the third.
  EXPECT_FALSE(unlocked(ScoreSystem::AC_ProPlayer));
  vt.wait(510);
  basket();
  EXPECT_EQ(net->Life, 0);
  // Three baskets of 600; the refused one added nothing.
  EXPECT_DOUBLE_EQ(ScoreSystem::Score(), 1800);
  EXPECT_TRUE(unlocked(ScoreSystem::AC_ProPlayer));
  EXPECT_TRUE(net->wasHit);
  // The last life takes the net out of the list at once, while its picture still fades in the
  // scene.
  EXPECT_TRUE(level.flowersBin.empty());
  vt.wait(150);
  EXPECT_FALSE(inScene(*net));
}

TEST_F(Hits, ABasketThrownByAPigIsOrmundsNotTheHeros) {
  addItem<BasketBallNet>(*this, {400, 300}, 60, 40);
  // The flag changes which achievement a basket registers, so both are checked: one present, the
  // other absent.
  bug->thrownByPig = true;
  placeBug({400, 288}, {1, 4});
  LadyBugHits::HitItems(*bug, level);
  EXPECT_TRUE(unlocked(ScoreSystem::AC_OrmundScores));
  EXPECT_FALSE(unlocked(ScoreSystem::AC_Sports));
}

TEST_F(Hits, ATeleportSendsTheLadybugToItsPartnerWhichRestsFiveHundredMilliseconds) {
  auto a = item<HeartTeleport>({200, 200});
  auto b = item<HeartTeleport>({600, 100});
  // The partners are linked by hand in both directions, since the return jump at the end needs a
  // way back from b to a.
  a->Exit = b;
  b->Exit = a;
  level.teleports = {a, b};
  placeBug({200, 200}, {4, -6});
  LadyBugHits::HitTeleports(*bug, level);
  EXPECT_EQ(bug->Pos, b->Pos);
  // Only the place changes; speed and direction carry over.
  EXPECT_EQ(bug->Velocity, (rt::Point{4, -6}));
  EXPECT_TRUE(unlocked(ScoreSystem::AC_Teleport));
  // It is the exit that rests, not the entrance. Discharging the entrance instead would let the
  // ladybug bounce back the moment it arrived.
  EXPECT_TRUE(a->Charged);
  EXPECT_FALSE(b->Charged);
  // Arriving on the exit does not send it straight back.
  placeBug({600, 100}, {4, -6});
  LadyBugHits::HitTeleports(*bug, level);
  EXPECT_EQ(bug->Pos, b->Pos);
  vt.wait(440);  // 465 ms since the jump, with the frame above
  EXPECT_FALSE(b->Charged);
  // This brings the total to 505 ms, just past the recharge.
  vt.wait(40);
  EXPECT_TRUE(b->Charged);
  // The ladybug has not been moved since it was placed on b, so the recharged teleport sends it
  // back to a.
  LadyBugHits::HitTeleports(*bug, level);
  EXPECT_EQ(bug->Pos, a->Pos);
}

TEST_F(Hits, ACarriedLadybugOrALoneTeleportGoesNowhere) {
  auto a = item<HeartTeleport>({200, 200});
  auto b = item<HeartTeleport>({600, 100});
  // Only a is given an exit, so the carried ladybug stands on a teleport that would otherwise work
  // and the flag alone holds it back.
  a->Exit = b;
  auto alone = item<HeartTeleport>({400, 400});
  level.teleports = {a, b, alone};
  bug->transported = true;
  placeBug({200, 200});
  LadyBugHits::HitTeleports(*bug, level);
  EXPECT_EQ(bug->Pos, (rt::Point{200, 200}));
  bug->transported = false;
  placeBug({400, 400});
  LadyBugHits::HitTeleports(*bug, level);
  EXPECT_EQ(bug->Pos, (rt::Point{400, 400}));
  // A teleport with no exit is not used up by the touch.
  EXPECT_TRUE(alone->Charged);
}

TEST_F(Hits, BirdsAndButterfliesRaiseTheMultiplierOnEveryHitAndGoOnTheirLast) {
  struct Case {
    const char* name;
    bool bird;
    int life;
    double scale;
    double step;
  };
  // The step depends on the kind alone: 0.2 for butterflies and 0.4 for birds, whatever the lives
  // or the size. The boss bird's three hits therefore lead to 1.4, 1.8 and 2.2.
  const Case cases[] = {
      {"butterfly", false, 1, 1, 0.2}, {"boss butterfly", false, 2, 1, 0.2},
      {"bird", true, 1, 1, 0.4},       {"boss bird of three lives", true, 3, 1, 0.4},
      {"big bird", true, 1, 2.7, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the achievements as well as the score. Without that, the birds' cases would still
    // find AC_Butterfly unlocked by the butterflies before them.
    ScoreSystem::ResetEverything();
    std::shared_ptr<FlyingCreature> cr;
    if (c.bird)
      cr = creature<Bird>({300, 200});
    else
      cr = creature<Butterfly>({300, 200});
    cr->Life = c.life;
    cr->Scale = {c.scale, c.scale};
    level.butterflyBin = {cr};
    for (int hit = 1; hit <= c.life; ++hit) {
      // Put back before each hit, so every one starts from the same place and velocity.
      placeBug({300, 200}, {2, -3});
      ASSERT_TRUE(LadyBugHits::HitCreatures(*bug, level));
      EXPECT_NEAR(ScoreSystem::Multiplier, 1 + c.step * hit, 1e-12);
      // The creature stays in the list until the hit that takes its last life.
      EXPECT_EQ(level.butterflyBin.empty(), hit == c.life);
    }
    EXPECT_EQ(unlocked(ScoreSystem::AC_Bird), c.bird);
    // The big bird registers this in addition to AC_Bird.
    EXPECT_EQ(unlocked(ScoreSystem::AC_BigBird), c.scale > 2.6);
    EXPECT_EQ(unlocked(ScoreSystem::AC_Butterfly), !c.bird);
    // Creatures give no points themselves; their worth lies in the raised multiplier.
    EXPECT_DOUBLE_EQ(ScoreSystem::Score(), 0);
    vt.wait(150);
    EXPECT_FALSE(inScene(*cr));
  }
}

TEST_F(Hits, InTheFirstSecondACreatureCloseByIsStartledNotHitAndOnlyOneIsHitPerFrame) {
  auto near = creature<Bird>({300, 200});
  level.butterflyBin = {near};
  // Halfway through the first second, with the ladybug 40 below the bird: the bird is given a
  // sideways speed, but the call reports no hit and the multiplier stays at 1.
  bug->flyTime = 500;
  placeBug({300, 240}, {6, -3});
  EXPECT_FALSE(LadyBugHits::HitCreatures(*bug, level));
  EXPECT_DOUBLE_EQ(near->Velocity.x, -3);
  EXPECT_DOUBLE_EQ(ScoreSystem::Multiplier, 1);

  auto other = creature<Butterfly>({300, 200});
  // Both creatures are at the same spot and the bird is first in the list. At exactly 1000 ms hits
  // count again, and the first one ends the walk: 1.4 is the bird's step alone, where hitting both
  // would give 1.6.
  level.butterflyBin = {near, other};
  bug->flyTime = 1000;
  placeBug({300, 200}, {6, -3});
  EXPECT_TRUE(LadyBugHits::HitCreatures(*bug, level));
  EXPECT_DOUBLE_EQ(ScoreSystem::Multiplier, 1.4);
  ASSERT_EQ(level.butterflyBin.size(), 1U);
  EXPECT_EQ(level.butterflyBin[0], other);
}

TEST_F(Hits, ABigFlowerRegistersItsAchievementAndTheLastFlowerKeepsTheSpeedNormal) {
  auto big = addItem<WhiteFlower>(*this, {400, 300});
  // Enlarged to 2.5 times its size; the achievement is for this scale, as the kind is an ordinary
  // white flower.
  big->Scale = {2.5, 2.5};
  auto last = addItem<BlueFlower>(*this, {100, 100});
  level.TotalFlowers = 2;
  placeBug({400, 300});
  LadyBugHits::HitItems(*bug, level);
  EXPECT_TRUE(unlocked(ScoreSystem::AC_BigFlower));
  // One flower left and the slow-motion distance 0: the speed is put back to normal on every
  // walk; The Matrix never comes.
  EngineSettings::SpeedFactor = 0.03;
  level.Index = 5;
  // Far from the remaining flower, so nothing is hit and the change of speed comes from the walk
  // itself.
  placeBug({700, 500});
  LadyBugHits::HitItems(*bug, level);
  EXPECT_DOUBLE_EQ(EngineSettings::SpeedFactor, 0.1);
  EXPECT_FALSE(unlocked(ScoreSystem::AC_TheMatrix));
  EXPECT_EQ(level.flowersBin.size(), 1U);
  EXPECT_EQ(level.flowersBin[0], last);
}

// Every hit that scores floats its exact gain up from where it scored; a flower bursts in the
// petals of its own kind and shows its gain in its colour.
TEST_F(Hits, EveryScoringHitShowsItsGainWhereItScoredAndAFlowerBurstsInItsKind) {
  struct Case {
    const char* name;
    std::shared_ptr<PickableItem> (*make)(Hits&);
    rt::Point velocity;  // of the ladybug, placed on the item...
    // Used by the net, which needs the ladybug above its hoop. It also separates the two centres,
    // 285 and 300, so the popup is shown to start at the item and not at the ladybug.
    double above;        // ...this far above its centre
    rt::Rgb colour;
    const char* burst;  // the skin of the burst it starts, or none
  };
  const Case cases[] = {
      {"WhiteFlower",
       [](Hits& t) -> std::shared_ptr<PickableItem> {
         return addItem<WhiteFlower>(t, {400, 300});
       },
       {},
       0,
       0xFFFFFF,
       "WhiteFlowerBurst"},
      {"BlueFlower",
       [](Hits& t) -> std::shared_ptr<PickableItem> {
         return addItem<BlueFlower>(t, {400, 300});
       },
       {},
       0,
       0x7DB4FF,
       "BlueFlowerBurst"},
      {"VioletFlower",
       [](Hits& t) -> std::shared_ptr<PickableItem> {
         return addItem<VioletFlower>(t, {400, 300});
       },
       {},
       0,
       0xC49AF7,
       "VioletFlowerBurst"},
      {"ShineFlower",
       [](Hits& t) -> std::shared_ptr<PickableItem> {
         return addItem<ShineFlower>(t, {400, 300});
       },
       {},
       0,
       0xFFE680,
       "ShineFlowerBurst"},
      {"Present",
       [](Hits& t) -> std::shared_ptr<PickableItem> {
         return addItem<Present>(t, {400, 300});
       },
       {},
       0,
       ScorePopups::GoldColour,
       nullptr},
      {"CoinBin",
       [](Hits& t) -> std::shared_ptr<PickableItem> {
         return addItem<CoinBin>(t, {400, 300});
       },
       {0, 5},
       0,
       ScorePopups::GoldColour,
       nullptr},
      {"BasketBallNet",
       [](Hits& t) -> std::shared_ptr<PickableItem> {
         return addItem<BasketBallNet>(t, {400, 300}, 60, 40);
       },
       {0, 5},
       15,
       ScorePopups::GoldColour,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScoreSystem::Reset();
    ScoreSystem::Multiplier = 1.5;
    // The fields are reset one by one because a fresh level would also replace the popups, which
    // lastPopup reads.
    level.flowersBin.clear();
    level.TotalFlowers = 3;
    level.FlowersGathered = 0;
    // Starts the count of bursts from none, so those of earlier cases are not included.
    ParticleManager::resetInstance();
    const auto item = c.make(*this);
    bug->flyTime = 1299;
    placeBug({400, 300 - c.above}, c.velocity);
    vt.wait(ScorePopup::RiseMs);  // the popups of the case before are resting
    const double before = ScoreSystem::Score();
    LadyBugHits::HitItems(*bug, level);
    // Measured and not computed, so the label is checked against what the score really gained,
    // whatever the kind of item.
    const double gain = ScoreSystem::Score() - before;
    ASSERT_GT(gain, 0);
    const ScorePopup* shown = lastPopup(*this);
    ASSERT_TRUE(shown);
    // The label shows whole points, rounded with halves away from zero: with 12 tenths of flight a
    // blue flower gains 15 * 1.5 + 12 = 34.5 and shows +35.
    EXPECT_EQ(shown->Label().text(), "+" + std::to_string(std::lround(gain)));
    EXPECT_EQ(shown->Label().format().color, c.colour);
    EXPECT_TRUE(shown->visible());
    EXPECT_DOUBLE_EQ(shown->Pos.x, item->Pos.x);
    EXPECT_DOUBLE_EQ(shown->Pos.y, item->Pos.y);
    int bursts = 0;
    // The cast is not checked at run time, so this relies on Kind being null or pointing to an
    // ExplosionRecipe. The skin is made a string so that its text is compared and not its address.
    for (const auto& sys : ParticleManager::getInstance().Systems())
      if (const auto* r = static_cast<const ExplosionRecipe*>(sys->Kind);
          r && c.burst && std::string(r->SkinClass) == c.burst)
        ++bursts;
    EXPECT_EQ(bursts, c.burst ? 1 : 0);
    item->Remove();
  }
}

TEST_F(Hits, ARaisedMultiplierShowsTheNewOneByTheCreatureThatRaisedIt) {
  auto bird = creature<Bird>({200, 200});
  // With lives to spare the bird is not removed, and its position can still be compared with the
  // popup's.
  bird->Life = 3;
  level.butterflyBin = {bird};
  placeBug({200, 200}, {3, -4});
  ASSERT_TRUE(LadyBugHits::HitCreatures(*bug, level));
  const ScorePopup* shown = lastPopup(*this);
  ASSERT_TRUE(shown);
  // The label gives the multiplier after the hit, 1 + 0.4, and not the step that was added.
  EXPECT_EQ(shown->Label().text(), "\u00D7 1.4");
  EXPECT_EQ(shown->Label().format().color, ScorePopups::MultiplierColour);
  EXPECT_DOUBLE_EQ(shown->Pos.x, bird->Pos.x);

  // Lets the bird's popup age. Two launched at the same instant would have equal ages, and
  // lastPopup would return whichever comes first in the pool.
  vt.wait(100);
  auto butterfly = creature<Butterfly>({500, 200});
  level.butterflyBin = {butterfly};
  placeBug({500, 200}, {3, -4});
  ASSERT_TRUE(LadyBugHits::HitCreatures(*bug, level));
  // The butterfly adds its 0.2 to the 1.4 left by the bird.
  EXPECT_EQ(lastPopup(*this)->Label().text(), "\u00D7 1.6");
  EXPECT_DOUBLE_EQ(lastPopup(*this)->Pos.x, butterfly->Pos.x);

  // Written as the game writes a multiplier: tenths, after the sums of 64-bit reals.
  char text[16];
  // One decimal is kept even for a whole number, and the value is rounded: 1.7999999999999998
  // reads 1.8 and 12.04 reads 12.0. The longest text here takes 7 bytes in UTF-8 plus its
  // terminator, well within the buffer of 16.
  const struct {
    double multiplier;
    const char* shown;
  } formats[] = {{1.7999999999999998, "\u00D7 1.8"}, {1, "\u00D7 1.0"}, {3.2, "\u00D7 3.2"}, {12.04, "\u00D7 12.0"}};
  for (const auto& f : formats)
    EXPECT_EQ(std::string(text, ScorePopups::FormatMultiplier(f.multiplier, text, sizeof text)), f.shown);
}

// A flurry of hits in one frame takes the pool's popups, the oldest again when all are busy, and
// makes none: the camera holds the same objects before and after.
TEST_F(Hits, AFlurryOfHitsReusesThePoolAndEveryPopupRestsHiddenAfterItsRise) {
  // A copy of the list of pointers, so comparing it later proves that the very same popups are in
  // the pool, in the same order.
  const auto poolBefore = level.popups->Popups();
  cam->Add(bug, "Front");
  // Counted with the ladybug already added but before the flowers, which are gone again by the
  // final comparison.
  const std::size_t objectsBefore = cam->GetGameObjects().size();
  // Five more hits than popups, so five of them must take over one that is already rising.
  constexpr int flowers = int(ScorePopups::PoolSize) + 5;
  for (int i = 0; i < flowers; ++i) addItem<WhiteFlower>(*this, {400, 300});
  // One more than are placed, so that even the last of them does not complete the level.
  level.TotalFlowers = flowers + 1;
  bug->flyTime = 0;
  placeBug({400, 300});
  LadyBugHits::HitItems(*bug, level);
  EXPECT_EQ(level.FlowersGathered, flowers);
  EXPECT_EQ(level.popups->Popups(), poolBefore);
  int rising = 0;
  for (const auto& p : level.popups->Popups()) rising += p->Rising() ? 1 : 0;
  // Every popup is busy; the five extra hits restarted popups and added none.
  EXPECT_EQ(rising, int(ScorePopups::PoolSize));
  EXPECT_EQ(lastPopup(*this)->Label().text(), "+10");

  // Halfway up it is still fully shown, higher and eased; then it fades and rests hidden.
  const ScorePopup& one = *level.popups->Popups().front();
  for (int i = 0; i < 16; ++i) frame();  // 400 ms
  EXPECT_DOUBLE_EQ(one.alpha(), 1);
  EXPECT_LT(one.Pos.y, 300 - ScorePopup::RiseBy * 0.5) << "an ease-out is past half its rise at half its time";
  // 36 frames make 900 ms, which is past the end of the rise.
  for (int i = 0; i < 20; ++i) frame();
  for (const auto& p : level.popups->Popups()) {
    EXPECT_FALSE(p->Rising());
    EXPECT_FALSE(p->visible());
  }
  for (int i = 0; i < 20; ++i) frame();  // the flowers have faded and gone
  EXPECT_EQ(cam->GetGameObjects().size(), objectsBefore);
}

}  // namespace
