/*
 * Carries a fish from its jump to its removal. The life timer, the bottom limit and leaving play
 * or results all end in Remove, while Update turns the fish and triggers a single splash. Revive
 * makes a removed fish usable again by clearing the splash flag and restarting the timer.
 */
#include "Game/Objects/Fish.hpp"

#include <cmath>

#include "Engine/Sound/SoundSystem.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameSession.hpp"
#include "Game/GameState.hpp"
#include "Game/Objects/LevelList.hpp"
#include "Game/Particles/Splash.hpp"
#include "Game/Sounds.hpp"

Fish::Fish() {
  life_.onComplete = [this] { Remove(); };
  life_.start();
}

Fish::~Fish() = default;

void Fish::Update(double step) {
  GameObject::Update(step);
  if (GameSession::gameState != GameState::Playing && GameSession::gameState != GameState::Results) {
    Remove();
    return;
  }
  // 57.2 roughly turns radians into degrees. Falling straight down, atan2 gives about 1.571, so
  // Rotation is about 269.9.
  Rotation = 180 + std::atan2(Velocity.y, Velocity.x) * 57.2;
  if (Velocity.y > 0 && Pos.y > SplashDepth && !splash && !culled) Splash();
  if (Pos.y > BottomY) Remove();
}

void Fish::Splash() {
  splash = true;
  const bool small = Scale.x < 3;
  const bool movingLeft = Velocity.x < 0;
  const rt::Point at{Pos.x, SplashY};
  BasicLevel* level = GameSession::currentLevel.get();
  if (small)
    Splash::At<SplashMed>(*this, at, movingLeft, level ? &level->smallSplashes : nullptr);
  else
    Splash::At<SplashBig>(*this, at, movingLeft, level ? &level->bigSplashes : nullptr);
  if (GameSession::gameState == GameState::Playing)
    SoundSystem::PlaySound(small ? Sounds::snd_WaterDropSmall : Sounds::snd_WaterSplash);
}

void Fish::Remove() {
  // Holds a reference so the fish outlives leaving the scene and LeaveLevelList can still use it.
  const auto keep = self();
  life_.stop();
  GameObject::Remove();
  LeaveLevelList(*this, &BasicLevel::fishBin);
}

void Fish::Revive() {
  GameObject::Revive();
  splash = false;
  life_.reset();
  life_.start();
}
