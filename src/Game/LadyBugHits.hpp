#pragma once
// What the flying ladybug hits and what each hit is worth: the middle of its per-frame update.
// The ladybug walks the current level's lists in this order, every frame of its flight:
//
//   LadyBugHits::HitCreatures(*this, *level);                  // birds and butterflies
//   if (oldPos) LadyBugHits::HitTeleports(*this, *level);      // from its second update on
//   LadyBugHits::HitItems(*this, *level);                      // flowers, presents, nets, coins
//
// Points go to ScoreSystem: a number registers exactly that number, an item its class points
// ("Score_" + class name) times the Multiplier that birds and butterflies raise for the rest of
// the level. Static: no instances.
//
// The ladybug and the level are taken loosely, as templates, so the rules read in one place and
// can be tried on small stand-ins. What is read and written of them:
//   ladybug: Pos, Velocity, Shift (the swept tests), LayerDepth, flyTime (ms of this throw),
//            flowerThisThrow, transported, thrownByPig
//   level:   butterflyBin, teleports, flowersBin (vectors of shared pointers), FlowersGathered,
//            TotalFlowers, Index, popups (a pointer to ScorePopups)
// and the level's time scale, EngineSettings::SpeedFactor. Every hit that scores shows what it
// added ("+N", a flower's in its colour) and a raised multiplier shows "× 1.4", through the
// level's popups when it has them (a null `popups` shows nothing).

#include <cmath>
#include <cstddef>
#include <memory>

#include "Engine/Collision/Collisions.hpp"
#include "Engine/EngineSettings.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Game/GameConst.hpp"
#include "Game/Objects/BasketBallNet.hpp"
#include "Game/Objects/Bird.hpp"
#include "Game/Objects/Butterfly.hpp"
#include "Game/Objects/CoinBin.hpp"
#include "Game/Objects/Flower.hpp"
#include "Game/Objects/HeartTeleport.hpp"
#include "Game/Objects/Present.hpp"
#include "Game/Particles/FlowerBurst.hpp"
#include "Game/Particles/HeroHitStars.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/ScorePopups.hpp"
#include "Runtime/Core/Point.hpp"

class LadyBugHits {
 public:
  LadyBugHits() = delete;

  /// Within this distance a creature is startled, not hit, in the first second of a throw.
  static constexpr double StartleDistance = 100;
  static constexpr double StartleMs = 1000;
  /// A net scores when the ladybug drops within this horizontal distance of its centre...
  static constexpr double HoopHalfWidth = 22;
  /// ...slower sideways than this...
  static constexpr double HoopMaxSpeed = 12;
  /// ...and from higher than this above the net's centre.
  static constexpr double HoopAbove = 10;
  /// A bounce off the rim keeps this much of the fall, upwards.
  static constexpr double RimBounce = -0.8;

  /// The creatures of butterflyBin, in order. In the first second of the throw a creature
  /// closer than 100 is startled instead (drifts at -0.5 x the ladybug's horizontal velocity).
  /// Else a box contact pushes the ladybug out and raises the Multiplier (Multi_Bird or
  /// Multi_Butterfly); the last life registers the creature's achievements, plays snd_Hit_2,
  /// makes it disappear and takes it out of the list, any other plays snd_Hit_1 and costs a
  /// life. At most one creature is hit per frame. True when one was hit.
  template <class Bug, class Level>
  static bool HitCreatures(Bug& bug, Level& level);

  /// The teleports, in order: one that the ladybug sweeps over, is charged, while the ladybug
  /// is not carried, sends it to its Exit (velocity kept), which is discharged for 500 ms.
  /// The walk goes on over the remaining teleports.
  template <class Bug, class Level>
  static void HitTeleports(Bug& bug, Level& level);

  /// The items of flowersBin, by index; an item taken out is replaced by the next, which is
  /// tested too, so one frame may gather any number of them. Each kind's reward is below; a
  /// net counts only while the ladybug falls.
  template <class Bug, class Level>
  static void HitItems(Bug& bug, Level& level);

  // ---- the single rewards (used by HitItems)
  /// A flower gathered: its counts, class points x Multiplier, one point per whole 100 ms of
  /// flight, normal speed, snd_Flowers (snd_Pemmy_WellDone for the last), a burst of its
  /// colour and its points, then it fades.
  template <class Bug, class Level>
  static void GatherFlower(Bug& bug, Level& level, Flower& flower);
  /// A present: 200 x Multiplier, AC_Present, Pemmy's line the first time ever.
  template <class Level>
  static void HitPresent(Level& level, Present& present);
  /// A net, hit by a falling ladybug: a basket through the hoop or a bounce off the rim.
  /// True when the net is used up (and should leave the list).
  template <class Bug, class Level>
  static bool HitNet(Bug& bug, Level& level, BasketBallNet& net);
  /// The hidden coin: shown, bounced off (vertical velocity reversed), 1000 points.
  template <class Bug, class Level>
  static void HitCoin(Bug& bug, Level& level, CoinBin& coin);

  /// What the score gained since it read `before`, floating up at `at`.
  template <class Level>
  static void ShowGain(Level& level, const rt::Point& at, double before, rt::Rgb colour = ScorePopups::GoldColour) {
    if (level.popups) level.popups->ShowPoints(at, ScoreSystem::Score() - before, colour);
  }

 private:
  template <class List>
  static void takeOut(List& list, std::size_t i) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
};

// ---- the walks

template <class Bug, class Level>
bool LadyBugHits::HitCreatures(Bug& bug, Level& level) {
  auto& bin = level.butterflyBin;
  for (std::size_t i = 0; i < bin.size(); ++i) {
    auto* c = dynamic_cast<FlyingCreature*>(bin[i].get());
    if (!c) continue;
    if (bug.flyTime < StartleMs && rt::Point::distance(c->Pos, bug.Pos) < StartleDistance) {
      c->Velocity.x = bug.Velocity.x * -0.5;
      continue;
    }
    if (Collisions::ResolveCollisionMTD(*c, bug) == Collisions::EmptyPoint) continue;
    const auto* bird = dynamic_cast<Bird*>(c);
    ScoreSystem::Multiplier += bird ? GameConst::Multi_Bird : GameConst::Multi_Butterfly;
    if (level.popups) level.popups->ShowMultiplier(c->Pos, ScoreSystem::Multiplier);
    if (c->Life == 1) {
      if (bird) {
        ScoreSystem::RegisterAchievement(ScoreSystem::AC_Bird);
        if (c->scaleX() > 2.6) ScoreSystem::RegisterAchievement(ScoreSystem::AC_BigBird);
      } else {
        ScoreSystem::RegisterAchievement(ScoreSystem::AC_Butterfly);
      }
      SoundSystem::PlaySound(Sounds::snd_Hit_2);
      c->Disappear();
      takeOut(bin, i);
    } else {
      --c->Life;
      SoundSystem::PlaySound(Sounds::snd_Hit_1);
    }
    return true;
  }
  return false;
}

template <class Bug, class Level>
void LadyBugHits::HitTeleports(Bug& bug, Level& level) {
  for (const auto& t : level.teleports) {
    if (!t || !t->Charged || bug.transported || !Collisions::LineTest(bug, *t)) continue;
    auto exit = t->Exit.lock();
    if (!exit) continue;  // a teleport placed alone leads nowhere
    ScoreSystem::RegisterAchievement(ScoreSystem::AC_Teleport);
    SoundSystem::PlaySound(Sounds::snd_Teleport);
    exit->Use();
    bug.Pos = exit->Pos.clone();
  }
}

template <class Bug, class Level>
void LadyBugHits::HitItems(Bug& bug, Level& level) {
  auto& bin = level.flowersBin;
  std::size_t i = 0;
  while (i < bin.size()) {
    // Held while it is handled: leaving the list must not destroy it mid-way.
    const auto p = bin[i];
    bool takenOut = false;
    auto* flower = dynamic_cast<Flower*>(p.get());
    if (p && Collisions::LineTest(bug, *p)) {
      if (flower) {
        GatherFlower(bug, level, *flower);
        takenOut = true;
      } else if (auto* present = dynamic_cast<Present*>(p.get())) {
        HitPresent(level, *present);
        takenOut = true;
      } else if (auto* net = dynamic_cast<BasketBallNet*>(p.get())) {
        takenOut = bug.Velocity.y > 0 && HitNet(bug, level, *net);
      } else if (auto* coin = dynamic_cast<CoinBin*>(p.get())) {
        HitCoin(bug, level, *coin);
        takenOut = true;
      }
    }
    // The last flower of the level: a slow-motion finish, only with a positive
    // Game_SlowMoDistance (0 in the table, so the speed simply stays normal).
    if (flower && level.TotalFlowers - 1 == level.FlowersGathered) {
      if (rt::Point::distance(flower->Pos, bug.Pos) < GameConst::Game_SlowMoDistance) {
        if (ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_TheMatrix) && level.Index % 5 == 0)
          ScoreSystem::RegisterAchievement(ScoreSystem::AC_TheMatrix);
      } else {
        EngineSettings::SpeedFactor = GameConst::Game_NormalSpeed;
      }
    }
    if (takenOut)
      takeOut(bin, i);
    else
      ++i;
  }
}

// ---- the rewards

template <class Bug, class Level>
void LadyBugHits::GatherFlower(Bug& bug, Level& level, Flower& flower) {
  if (flower.scaleX() > 2) ScoreSystem::RegisterAchievement(ScoreSystem::AC_BigFlower);
  ++bug.flowerThisThrow;
  ++level.FlowersGathered;
  if (level.FlowersGathered == level.TotalFlowers) SoundSystem::PlaySound(Sounds::snd_Pemmy_WellDone);
  const double before = ScoreSystem::Score();
  ScoreSystem::Register(static_cast<const rt::DisplayObject&>(flower));
  ScoreSystem::Register(std::trunc(bug.flyTime / 100));
  EngineSettings::SpeedFactor = GameConst::Game_NormalSpeed;
  SoundSystem::PlaySound(Sounds::snd_Flowers);
  FlowerBurst::Start(flower);
  ShowGain(level, flower.Pos, before, FlowerBurst::Of(flower.SelfClass()).PointsColour);
  flower.Disappear();
}

template <class Level>
void LadyBugHits::HitPresent(Level& level, Present& present) {
  if (ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Present)) SoundSystem::PlaySound(Sounds::snd_Pemmy_Present);
  SoundSystem::PlaySound(Sounds::snd_Hit_1);
  const double before = ScoreSystem::Score();
  ScoreSystem::Register(static_cast<const rt::DisplayObject&>(present));
  ShowGain(level, present.Pos, before);
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_Present);
  present.Disappear();
}

template <class Bug, class Level>
bool LadyBugHits::HitNet(Bug& bug, Level& level, BasketBallNet& net) {
  if (std::abs(net.Pos.x - bug.Pos.x) > HoopHalfWidth) {
    bug.Velocity.y *= RimBounce;
    if (!SoundSystem::IsPlaying(Sounds::snd_Rim)) SoundSystem::PlaySound(Sounds::snd_Rim);
    return false;
  }
  if (std::abs(bug.Velocity.x) >= HoopMaxSpeed || !net.Charged || bug.Pos.y >= net.Pos.y - HoopAbove) return false;
  net.Use();
  net.LayerDepth(bug.LayerDepth() + 1);
  bug.Velocity.x = 0;
  bug.Pos.x = net.Pos.x;
  const double before = ScoreSystem::Score();
  ScoreSystem::Register(static_cast<const rt::DisplayObject&>(net));
  ShowGain(level, net.Pos, before);
  ScoreSystem::RegisterAchievement(bug.thrownByPig ? ScoreSystem::AC_OrmundScores : ScoreSystem::AC_Sports);
  bool usedUp = false;
  if (--net.Life == 0) {
    ScoreSystem::RegisterAchievement(ScoreSystem::AC_ProPlayer);
    HeroHitStars(std::static_pointer_cast<GameObject>(net.self())).Start(false);
    net.Disappear();
    usedUp = true;
  }
  SoundSystem::PlaySound(Sounds::snd_Net);
  return usedUp;
}

template <class Bug, class Level>
void LadyBugHits::HitCoin(Bug& bug, Level& level, CoinBin& coin) {
  coin.alpha(1);
  bug.Velocity.y *= -1;
  SoundSystem::PlaySound(Sounds::snd_TestBell);
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_HiddenCoin);
  const double before = ScoreSystem::Score();
  ScoreSystem::Register(static_cast<double>(GameConst::HiddenCoin));
  ShowGain(level, coin.Pos, before);
  coin.Disappear();
}
