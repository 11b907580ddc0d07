/*
 * Turns pointer input into a thrown ladybug and keeps the hero's eyes, arrow and facing on the
 * pointer. Throw takes the permission away, works out a velocity in scene coordinates and passes
 * it to launch, either at once or through the windUp_ timer. launch puts the ladybug in the scene
 * and gives it the camera; the hero cannot throw again until CanThrow(true) is called. Update runs
 * the actor's step first, then derives the visuals from the resulting Pos.
 */
#include "Game/Objects/Hero.hpp"

#include <algorithm>
#include <cmath>

#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/Thread.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameSettings.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/Boat.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Game/Objects/Heart.hpp"
#include "Game/Objects/HeroF.hpp"
#include "Game/Objects/LadyBug.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/Sounds.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Events/Event.hpp"

namespace {

/// The arrow points below the low hero: its rotation lies strictly within (90, 270) while the
/// boat is near the water.
bool aimsBelow(double rotation, double heroY) { return rotation > 90 && rotation < 270 && heroY > 450; }

// Zero gives 0, so a zero scale leaves the eyes at their middle x.
double sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

Arrow::Arrow() { setTimeline(GameArt::Timeline("Arrow")); }

HeroIcon::HeroIcon() { setTimeline(GameArt::Timeline("HeroIcon")); }

Hero::Hero() : Actor(GameArt::Timeline("Hero")) {
  InitActor();
  eyes = rt::childAs<rt::MovieClip>(*this, "eyes");
  SetAnimState("idle");
  AnimStates["throw"].OnEnd = [this] {
    if (GameSession::gameState == GameState::Playing) SetAnimState("idle");
  };
  // The timer callback takes no arguments, so the direction waits in windUpDirection_ until the
  // wind-up ends.
  windUp_.onComplete = [this] { launch(windUpDirection_); };
  arrow = std::make_shared<Arrow>();
  if (GameSettings::Cam) GameSettings::Cam->Add(arrow, "Front");
  heroIcon = std::make_shared<HeroIcon>();
  heroIcon->y(560);
  heroIcon->visible(false);
  if (GameSession::game) GameSession::game->addChild(heroIcon);
}

void Hero::InitAnimStates() {
  AnimStates["idle"].Speed = 30;
  AnimStates["idle"].Loop = false;
  AnimStates["throw"].Speed = 100;
  AnimStates["throw"].Loop = false;
}

void Hero::CanThrow(bool v) {
  canThrow_ = v;
  if (arrow) arrow->visible(v);
}

rt::Point Hero::pointer() const {
  const rt::Stage* s = stage() ? stage() : rt::Stage::current();
  return s ? s->pointer() : rt::Point{};
}

void Hero::Throw(rt::Event* e) {
  if (!canThrow_ || GameSession::gameState != GameState::Playing || (Cam && Cam->paused)) return;
  ScoreSystem::RegisterAchievement(ScoreSystem::AC_FirstBug);
  // Reads the rotation the last Update left on the arrow; the new direction is worked out further
  // down.
  if (ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_Submarine) && arrow && aimsBelow(arrow->Rotation, Pos.y))
    ScoreSystem::RegisterAchievement(ScoreSystem::AC_Submarine);

  CanThrow(false);
  SetAnimState("throw");

  rt::Point at = pointer();
  // The cast yields null for a null e or another event type, and the polled pointer then stays in
  // use.
  if (auto* m = dynamic_cast<rt::MouseEvent*>(e)) at = m->stage;
  const rt::Point camPos = Cam ? Cam->Pos : rt::Point{};
  // Stage position plus camera position gives the scene position: pointer (400, 300) with the
  // camera at (0, -200) means (400, 100). normalize then makes the vector Strength long, so the
  // pointer's distance does not affect the speed.
  rt::Point direction = rt::Point{at.x + camPos.x, at.y + camPos.y} - Pos;
  direction.normalize(Strength);

  const BasicLevel* level = GameSession::currentLevel.get();
  // In a jump the ladybug leaves at once. Otherwise launch starts it from wherever the hero is
  // after the wind-up, with the direction fixed at the release.
  if (level && level->boat && level->boat->jumping) {
    launch(direction);
    return;
  }
  windUpDirection_ = direction;
  windUp_.reset();
  windUp_.start();
}

void Hero::launch(const rt::Point& direction) {
  // Play or the level may have ended during the wind-up, so both are checked again.
  if (GameSession::gameState != GameState::Playing || !GameSession::currentLevel || !Cam) return;
  auto bug = GameSession::currentLevel->ladybugs.Take();
  bug->LayerDepth(5);
  bug->UniformScale = 0.5;
  bug->Pos = Pos.clone();
  bug->Velocity = direction.clone();
  bug->SetAnimState("fly");
  Cam->Add(bug, "Back");
  Cam->AttachTo(bug);
  SoundSystem::PlaySound(Sounds::snd_BugThrow);
}

void Hero::Ride(const Boat& boat) {
  Pos = boat.Pos.clone();
  Rotation = boat.Rotation;
}

void Hero::Update(double step) {
  Actor::Update(step);
  if (heroIcon) heroIcon->x(Pos.x);

  const BasicLevel* level = GameSession::currentLevel.get();
  // The kiss needs the heroine within 95 of the hero and a 5 in GameProgress. The heart goes to a
  // fixed place on the game root, whatever the two positions are.
  if (level && level->heroF && ScoreSystem::IsAchievementAvailabe(ScoreSystem::AC_PemmyKiss) &&
      rt::Point::distance(level->heroF->Pos, Pos) < 95 &&
      std::find(GameSession::GameProgress.begin(), GameSession::GameProgress.end(), 5) !=
          GameSession::GameProgress.end() &&
      GameSession::game) {
    auto heart = std::make_shared<Heart>();
    heart->setPosition(100, 370);
    GameSession::game->addChild(heart);
    ScoreSystem::RegisterAchievement(ScoreSystem::AC_PemmyKiss);
  }

  const rt::Point at = pointer();
  if (eyes && !culled) {
    // With a positive scale and x() at 400, pointer x 0 gives -40 and 800 gives -30; a negative
    // scale reverses the shift, as the art is mirrored. Pointer y from 0 to 600 moves the eyes
    // from -25 to -16.
    eyes->x(-35 - 5 * sign(Scale.x) * (x() - at.x) / 400);
    eyes->y(-25 + 9 * at.y / 600);
  }

  if (arrow) {
    arrow->Pos = Pos.clone();
    const rt::Point camPos = Cam ? Cam->Pos : rt::Point{};
    const rt::Point d = rt::Point{at.x + camPos.x, at.y + camPos.y} - Pos;
    // atan2 is 0 towards the right, so right becomes 90, straight up about 0 and straight down
    // about 180. 57.2 is a rounded radian-to-degree factor: straight left gives about 269.7, still
    // inside the range of aimsBelow.
    arrow->Rotation = 90 + std::atan2(d.y, d.x) * 57.2;
    arrow->alpha(aimsBelow(arrow->Rotation, Pos.y) ? 0.2 : 1);
  }

  // The art faces left at a positive scale.
  if (at.x > Pos.x && Scale.x > 0) Scale.x = -Scale.x;
  if (at.x < Pos.x && Scale.x < 0) Scale.x = -Scale.x;
}

void Hero::Remove() {
  // The icon and the arrow are not children of the hero, so his own removal would leave them on
  // screen.
  if (heroIcon) heroIcon->removeFromParent();
  if (arrow) arrow->Remove();
  Actor::Remove();
}
