/*
 * Flies a pig across the scene and lets it carry a ladybug to a flower. LadyBug::Update sets
 * target and calls Goto, which picks the destination; Update holds the ladybug below the pig until
 * dropBug starts the throw_ timer. throwBug then releases it and starts climb_, which sends the
 * pig upwards until Update removes it.
 */
#include "Game/Objects/Pig.hpp"

#include <cmath>

#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Game/GameConst.hpp"
#include "Game/Objects/Flower.hpp"
#include "Game/Objects/LadyBug.hpp"
#include "Game/Objects/LevelList.hpp"
#include "Game/Sounds.hpp"
#include "Runtime/Display/DisplayObjectContainer.hpp"
#include "Runtime/Time/Clock.hpp"

Pig::Pig() {
  Pos = {-100, -500};
  Velocity = {2, 0};
  throw_.onComplete = [this] { throwBug(); };
  climb_.onComplete = [this] { Velocity.y = -3; };
}

Pig::~Pig() = default;

void Pig::timelineSet() {
  GameObject::timelineSet();
  colArea = rt::childAs<rt::DisplayObject>(*this, "colArea");
}

void Pig::Update(double step) {
  GameObject::Update(step);
  Pos.y += std::sin(rt::clock::now() / 250) * 0.25;
  if (destination && !droppingBug && std::abs(Pos.x - destination->x) < DropWithin) dropBug();
  if (target) {
    // One layer deeper than the pig, reapplied on each update along with the position.
    target->LayerDepth(LayerDepth() + 1);
    target->transported = true;
    target->Pos = Pos.clone();
    target->Pos.y += CarryOffset;
    // Near the side edges the ladybug is dropped even if the destination was not reached.
    if (Pos.x > 790 || Pos.x < 10) dropBug();
  }
  if (Pos.x > 800 + width() / 2 || Pos.y < -1200) Remove();
}

void Pig::Goto() {
  if (destination) return;
  SoundSystem::PlaySound(Sounds::snd_BugIdle);
  const auto flower = Cam ? Cam->GetClosestGameObject<Flower>(Pos) : nullptr;
  destination = flower ? flower->Pos.clone() : rt::Point{400, Pos.y};
  rt::Point heading = *destination - Pos;
  heading.normalize(CarrySpeed);
  // Only the x part is used, so the pig keeps its height: a flower 30 across and 40 down gives 0.6
  // of CarrySpeed.
  Velocity.x = heading.x;
}

void Pig::dropBug() {
  // droppingBug stays set until Revive, so a pig throws once per flight.
  if (droppingBug) return;
  droppingBug = true;
  Velocity.x = 0;
  throw_.start();
}

void Pig::throwBug() {
  SoundSystem::PlaySound(Sounds::snd_BugThrow);
  if (target) {
    target->thrownByPig = true;
    target->Acceleration.y = GameConst::Gravity;
    rt::Point aim = destination.value_or(Pos) - Pos;
    aim.normalize(ThrowSpeed);
    target->Velocity = aim;
    target->transported = false;
    target = nullptr;
  }
  climb_.start();
}

void Pig::Remove() {
  // The level's list may hold the last reference, so this one keeps the pig alive until the
  // function ends.
  const auto keep = self();
  throw_.stop();
  climb_.stop();
  GameObject::Remove();
  LeaveLevelList(*this, &BasicLevel::pigBin);
}

void Pig::Revive() {
  GameObject::Revive();
  Pos = {-100, -500};
  Velocity = {2, 0};
  destination.reset();
  droppingBug = false;
  target = nullptr;
  throw_.reset();
  climb_.reset();
}
