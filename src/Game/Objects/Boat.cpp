/*
 * Runs the boat's jump cycle and its rocking. Jump sets an upward velocity and the jumping flag;
 * WaterLine, run as the update hook, turns gravity on above the line and clears the flag on
 * landing. Until then further jumps are refused.
 */
#include "Game/Objects/Boat.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Sound/SoundSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Game/BasicLevel.hpp"
#include "Game/GameConst.hpp"
#include "Game/GameSession.hpp"
#include "Game/Objects/GameArt.hpp"
#include "Game/Objects/LadyBug.hpp"
#include "Game/Particles/Splash.hpp"
#include "Game/ScoreSystem.hpp"
#include "Game/Sounds.hpp"
#include "Runtime/Time/Clock.hpp"

Boat::Boat() { setTimeline(GameArt::Timeline("Boat")); }

void Boat::JumpingPower(int power) {
  if (power <= 0)
    jumpingPower_ = MinJumpingPower;
  else if (power > MaxJumpingPower)
    jumpingPower_ = MaxJumpingPower;
  else
    jumpingPower_ = power;
}

void Boat::Jump() {
  if (jumping) return;
  Velocity.y = -JumpingPower();
  jumping = true;
  ++jumpCount;
  SoundSystem::PlaySound(Sounds::snd_Jump);
  if (jumpCount >= 15) ScoreSystem::RegisterAchievement(ScoreSystem::AC_Olympiics);
}

void Boat::WaterLine() {
  // Half the width keeps the edges, not just the centre, inside the walls: at width 100, x stays
  // within 50 to 750.
  const double half = width() / 2;
  if (Pos.x < half) Pos.x = half;
  if (Pos.x > 800 - half) Pos.x = 800 - half;
  if (Pos.y > WaterLineY) {
    Pos.y = WaterLineY;
    Acceleration.y = 0;
    // Only a landing from a jump splashes; without this test the floating boat would splash
    // whenever it is put back on the line.
    if (jumping) {
      // Up in the sky the camera cannot hear the boat land, but the splash is there when it looks.
      if (Cam && Cam->Pos.y > -100) SoundSystem::PlaySound(Sounds::snd_WaterSplash);
      BasicLevel* level = GameSession::currentLevel.get();
      Splash::At<SplashBig>(*this, {Pos.x, 540}, false, level ? &level->bigSplashes : nullptr);
    }
    jumping = false;
  } else {
    Acceleration.y = GameConst::Gravity;
  }
}

void Boat::Update(double step) {
  GameObject::Update(step);
  Rotation = std::clamp(std::sin(rt::clock::now() / 500) * 2, -2.0, 2.0);
}

void Boat::Remove() {
  // Collected first, so that a ladybug leaving the boat cannot disturb the loop over children().
  std::vector<rt::DisplayObjectPtr> bugs;
  for (const auto& child : children())
    if (dynamic_cast<LadyBug*>(child.get())) bugs.push_back(child);
  for (const auto& bug : bugs) static_cast<LadyBug&>(*bug).Remove();
  GameObject::Remove();
}
