/*
 * Carries one throw from flight to its end in the basket. In flight, Update moves the ladybug,
 * lets pigs grab it, and tests bumps, hits, walls and water. The first contact with water runs
 * WaterBehavior, which puts the belt on; from then on the belt flag separates floating from flying
 * in nearly all the checks. The hand-over timer then passes the ladybug to the heroine, whose own
 * update steers it up to the basket, where Disappear fades it and ends in Remove. Revive resets
 * the object for another throw, so state added for a single throw has to be reset there too.
 */
#include "Game/Objects/LadyBug.hpp"

#include <cmath>
#include <string>

#include "Engine/EngineSettings.hpp"
#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameState.hpp"
#include "Game/LadyBugHits.hpp"
#include "Game/LadyBugStep.hpp"
#include "Game/Objects/Basket.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Game/Objects/Hero.hpp"
#include "Game/Objects/HeroF.hpp"
#include "Game/Objects/Pig.hpp"
#include "Game/Particles/HeroHitStars.hpp"
#include "Game/Particles/Splash.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/Sounds.hpp"
#include "Game/UI/ComboNotif.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Time/Clock.hpp"

LadyBug::LadyBug() : Actor(GameArt::Timeline("LadyBug")) {
  InitActor();
  safeBelt = getChildByName("safeBelt");
  WaterSafeBelt(false);
  Acceleration.y = GameConst::Gravity;
  SetAnimState("idle");
  animThread.onTick = [this] { SetAnimState(rt::random::next() > 0.5 ? "wave" : "idle"); };
  handOver_.onComplete = [this] {
    // The heroine gets a shared pointer, made from self(), but holds it weakly until her cast.
    if (GameSession::currentLevel && GameSession::currentLevel->heroF)
      GameSession::currentLevel->heroF->Throw(std::static_pointer_cast<LadyBug>(self()));
  };
}

LadyBug::~LadyBug() = default;

void LadyBug::Revive() {
  Actor::Revive();
  beingPicked = false;
  // With no old position, the first update of the next throw skips teleports and items instead of
  // measuring from where the last throw ended.
  oldPos.reset();
  flyTime = 0;
  bounceRate = LadyBugStep::BounceStart;
  bounceStep = LadyBugStep::BounceStep;
  bounceThreshold = LadyBugStep::BounceLast;
  flowerThisThrow = 0;
  transported = thrownByPig = false;
  // The fade timers are destroyed here and not in Remove, because Remove may be running inside the
  // callback of one of them.
  for (std::size_t i = 0; i < fadeCount_; ++i) fades_[i].reset();
  fadeCount_ = 0;
  WaterSafeBelt(false);
  Acceleration.y = GameConst::Gravity;
  SetAnimState("idle");
}

// The art's belt decides when there is one; beltShown_ stands in for art without it.
bool LadyBug::WaterSafeBelt() const { return safeBelt ? safeBelt->visible() : beltShown_; }

void LadyBug::WaterSafeBelt(bool on) {
  beltShown_ = on;
  if (safeBelt) safeBelt->visible(on);
}

void LadyBug::InitAnimStates() {
  AnimStates["idle"].Speed = 30;
  AnimStates["idle"].Loop = false;
  AnimStates["wave"].Speed = 100;
  AnimStates["wave"].Loop = false;
  AnimStates["fly"].Speed = 50;
  AnimStates["fly"].Loop = true;
}

void LadyBug::Update(double step) {
  BasicLevel* level = GameSession::currentLevel.get();
  // Results counts as well as Playing, so a ladybug still afloat or fading can finish after play
  // ends.
  if ((GameSession::gameState != GameState::Playing && GameSession::gameState != GameState::Results) || !level) {
    Remove();
    return;
  }
  // Time counts at normal game speed alone, so slowed or sped-up stretches add nothing towards the
  // air-time achievement or the bump delay.
  if (EngineSettings::SpeedFactor == GameConst::Game_NormalSpeed && !transported) flyTime += step;
  Actor::Update(step);

  // A pig that the ladybug touches grabs it and heads for the nearest flower.
  for (const auto& pig : level->pigBin) {
    if (!pig || !pig->colArea || pig->droppingBug || transported) continue;
    if (pig->Pos.x <= 20 || pig->Pos.x >= 780 || !hitTestObject(*pig->colArea)) continue;
    pig->target = std::static_pointer_cast<LadyBug>(self());
    // Speed and gravity go to zero because the pig's own update places the ladybug while it is
    // carried; Pig::throwBug restores both.
    Velocity = {0, 0};
    Acceleration.y = 0;
    pig->Goto();
    ScoreSystem::RegisterAchievement(ScoreSystem::AC_PigHit);
  }

  // The icon shows once the ladybug is more than its own height above scene y 0 and over 550 from
  // the hero.
  if (level->hero && level->hero->heroIcon)
    level->hero->heroIcon->visible(Pos.y < -height() && rt::Point::distance(Pos, level->hero->Pos) > 550);

  if (flyTime > 10000 && !WaterSafeBelt() && ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_AirTime)) {
    SoundSystem::PlaySound(Sounds::snd_Pemmy_GreatShot);
    ScoreSystem::RegisterAchievement(ScoreSystem::AC_AirTime);
  }

  // A throw starts at the hero's position, which is the boat's, so bumps wait a while to keep the
  // launch itself from counting as a hit.
  if (flyTime > LadyBugStep::BumpsAfterMs) bumps();

  LadyBugHits::HitCreatures(*this, *level);
  if (oldPos) {
    LadyBugHits::HitTeleports(*this, *level);
    LadyBugHits::HitItems(*this, *level);
  }
  oldPos = Pos.clone();

  // Negative y is upwards, so a belted ladybug has to be rising, as when it is carried, for the
  // basket to take it.
  if (WaterSafeBelt() && level->basket && Velocity.y < 0 && hitTestObject(*level->basket)) Disappear();

  // Keeps the sign while limiting the size: -7 becomes -4.
  if (std::abs(Rotation) > 4) Rotation = std::copysign(4.0, Rotation);

  if (LadyBugStep::Walls(*this) && !WaterSafeBelt()) SoundSystem::PlaySound(Sounds::snd_Hit_1);

  if (LadyBugStep::InWater(*this)) {
    WaterBehavior();
    // Sinking is halved on each update: from 8 it takes ten halvings to fall below 0.01, and then
    // -2 lifts the ladybug back to the surface.
    if (Velocity.y > 0.01) {
      Velocity.y /= 2;
      Velocity.x *= 0.85;
    } else {
      Velocity.y = -2;
    }
  } else if (WaterSafeBelt()) {
    const double wave = std::sin(rt::clock::now() / 250);
    Rotation = wave * 4;
    Pos.y += wave * 0.25;
    // Ends the upward push from the water branch; without it the ladybug would keep rising out of
    // the water.
    Velocity.y = 0;
    Acceleration.y = 0;
    // While Pemmy reels it in, her line sets the pace.
    if (!level->heroF || level->heroF->AnimState() != "throw") Velocity.x *= 0.95;
  }
}

void LadyBug::bumps() {
  const BasicLevel& level = *GameSession::currentLevel;
  // The level condition covers the basket and the heroine; the boat is tested on all levels.
  if (level.Index > 5 && !WaterSafeBelt()) {
    if (level.basket && ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Supermarket))
      bumpOnce(*level.basket, LadyBugStep::BasketLift, ScoreSystem::AC_Supermarket);
    if (level.heroF && !WaterSafeBelt() && ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_HitPemmy))
      bumpOnce(*level.heroF, LadyBugStep::HeroFLift, ScoreSystem::AC_HitPemmy);
  }
  if (level.boat) bumpBoat();
}

// Does not limit repeats itself: bumps() asks whether the achievement is still available before
// calling.
void LadyBug::bumpOnce(GameObject& other, double factor, Achievement& achievement) {
  if (!LadyBugStep::Bump(other, *this, factor)) return;
  HeroHitStars(std::static_pointer_cast<GameObject>(self())).Start(false);
  ScoreSystem::RegisterAchievement(achievement);
  SoundSystem::PlaySound(Sounds::snd_Hit_2);
}

void LadyBug::bumpBoat() {
  const Boat& boat = *GameSession::currentLevel->boat;
  if (!LadyBugStep::BounceOffBoat(boat, *this)) return;
  if (bounceRate > 0.7) SoundSystem::PlaySound(Sounds::snd_BugIdle);
  // A floating ladybug still bounces off the boat, but earns no stars, points or achievement.
  if (WaterSafeBelt()) return;
  // A hit in flight: on the hero's head.
  HeroHitStars(std::static_pointer_cast<GameObject>(self())).Start(false);
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_HitOnTheHead);
  // The first 12 hits score. The 13th still shows stars and plays the sound, and the counter goes
  // on rising.
  if (++ScoreSystem::HitsOnTheHead <= 12) {
    // The score is read before registering so that ShowGain can work out what the hit added.
    const double before = ScoreSystem::Score();
    ScoreSystem::Register(static_cast<double>(GameConst::HitOnTheHead));
    LadyBugHits::ShowGain(*GameSession::currentLevel, Pos, before);
  }
  SoundSystem::PlaySound(Sounds::snd_Hit_1);
}

void LadyBug::WaterBehavior() {
  // Later updates in the water stop here, so splash, combo and hand-over happen once per throw.
  if (WaterSafeBelt()) return;
  LayerDepth(5);
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_Overboard);
  // With MaxCombo at 2, three flowers show "Combo x 3" and store 3. A single flower is neither
  // shown nor stored, even when MaxCombo is 0.
  if (flowerThisThrow > ScoreSystem::MaxCombo && flowerThisThrow != 1) {
    ComboNotif::Show("Combo x " + std::to_string(flowerThisThrow));
    ScoreSystem::MaxCombo = flowerThisThrow;
  }
  Splash::At<SplashBig>(*this, {Pos.x, 540}, false,
                        GameSession::currentLevel ? &GameSession::currentLevel->bigSplashes : nullptr);
  SoundSystem::PlaySound(Sounds::snd_WaterSplash);
  Acceleration.y = 0;

  animThread.reset();
  animThread.start();
  WaterSafeBelt(true);
  // Pemmy takes over a second later, if a level is still current.
  handOver_.reset();
  handOver_.start();
}

void LadyBug::Disappear() {
  if (fadeCount_ == MaxFades) return;
  rt::Timer& fade = fades_[fadeCount_++].emplace(20, 50);
  // One fade takes off 50 x 0.01 = 0.5 of the alpha; overlapping fades add up, and the first to
  // complete removes the ladybug.
  fade.onTick = [this] { alpha(alpha() - 0.01); };
  fade.onComplete = [this] { Remove(); };
  fade.start();
}

// The timer callbacks act on this object, so they are stopped first; a late hand-over would send
// the heroine after a removed ladybug.
void LadyBug::Remove() {
  animThread.stop();
  handOver_.stop();
  // A fade may be the caller: stopped here, dropped with the ladybug.
  for (std::size_t i = 0; i < fadeCount_; ++i) fades_[i]->stop();
  Actor::Remove();
}
