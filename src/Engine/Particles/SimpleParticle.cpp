/*
 * Runs one particle from birth to removal, with state that is reset so the object can be used
 * again. The system calls SetSkin and CopyTemplate first, then UpdateLife and CheckLife on each
 * tick, and Remove at the end. UpdateLife works from the Age left by the previous CheckLife, so a
 * first tick shows the birth values.
 */
#include "Engine/Particles/SimpleParticle.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Particles/ParticleSystem.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Time/Clock.hpp"

namespace {

// The match is exact and case-sensitive; an unknown name falls back to Normal.
rt::BlendMode blendOf(std::string_view name) {
  if (name == "add") return rt::BlendMode::Add;
  if (name == "multiply") return rt::BlendMode::Multiply;
  if (name == "screen") return rt::BlendMode::Screen;
  if (name == "layer") return rt::BlendMode::Layer;
  return rt::BlendMode::Normal;
}

double lerp(double a, double b, double f) { return a + (b - a) * f; }

}  // namespace

SimpleParticle::SimpleParticle() : lastReading_(rt::clock::now()) {}

void SimpleParticle::StartAcceleration(const rt::Point& a) {
  startAcceleration_ = a;
  EndAcceleration = a;
  myAcceleration = a;
}

// Sizes, opacities and EndRotation are not copied, since ParticleSystem::Emit writes them with
// their random factors. Emit must place the particle after this call, which zeroes Pos and
// Velocity.
void SimpleParticle::CopyTemplate(const SimpleParticle& t) {
  Life = t.Life;
  ESRand = t.ESRand;
  SSRand = t.SSRand;
  PosRand = t.PosRand;
  RotRand = t.RotRand;
  FollowRotation = t.FollowRotation;
  Noise = t.Noise;
  SAlphaRand = t.SAlphaRand;
  EAlphaRand = t.EAlphaRand;
  PosOffset = t.PosOffset;
  BlendFX = t.BlendFX;
  RandomizeAnimLabel = t.RandomizeAnimLabel;
  VelocityMod = t.VelocityMod;
  Gravity = t.Gravity;
  Spin = t.Spin;
  blendMode(blendOf(BlendFX));
  startAcceleration_ = t.startAcceleration_;
  EndAcceleration = t.EndAcceleration;
  myAcceleration = t.startAcceleration_;
  ZPos = t.ZPos;
  RadMod = t.RadMod;
  Rotation = t.Rotation;
  // A newborn: a pooled particle forgets its previous life.
  Age = 0;
  dead_ = false;
  // Without this, time spent idle in the pool would count toward Age.
  lastReading_ = rt::clock::now();
  Pos = {};
  Velocity = {};
  ZDistance = 1;
  Turn = 0;
}

void SimpleParticle::SetSkin(const std::string& artClass) {
  if (artClass.empty()) throw std::invalid_argument("Null Source Ski was passeed. Check the par definition.");
  const auto& art = ParticleManager::getInstance().Skins.Get(artClass);
  if (skinView_) {
    skinView_->Wear(art);
    if (skinView_->parent() != this) addChild(skinView_);
  } else {
    skinView_ = std::make_shared<ParticleSkin>(art);
    addChild(skinView_);
  }
  Skin = skinView_.get();
}

void SimpleParticle::UpdateLife() {
  // How far through its life: the drift, the size, the opacity and the turn all follow it.
  const double f = Life > 0 ? Age / Life : 1;
  myAcceleration = {lerp(startAcceleration_.x, EndAcceleration.x, f), lerp(startAcceleration_.y, EndAcceleration.y, f)};
  rt::Point dir = Velocity;
  if (dir.x == 0 && dir.y == 0)
    dir = {1, 1};
  else
    dir.normalize(1);
  // Drift is subtracted along the direction of travel and leaves Velocity alone: velocity (3, 4)
  // with drift (-5, -5) moves the particle by (6, 8). A drift of exactly (0, 0) counts as (1, 1).
  rt::Point a = myAcceleration;
  if (a.x == 0 && a.y == 0) a = {1, 1};
  Pos.x += Velocity.x - dir.x * a.x;
  Pos.y += Velocity.y - dir.y * a.y;
  Velocity.y += Gravity;

  rt::Point camPos;
  double zoom = 1;
  rt::Point res{800, 600};
  if (Cam) {
    camPos = Cam->Pos;
    zoom = Cam->Zoom;
    res = Cam->GameResolution();
  }
  // Zoom pivots on the middle of the resolution: with the camera at 0, width 800 and zoom 2, x 400
  // gives 800 - 400 = 400.
  x((Pos.x - camPos.x / ZDistance) * zoom + (1 - zoom) * std::trunc(res.x / 2));
  y((Pos.y - camPos.y / ZDistance) * zoom + (1 - zoom) * std::trunc(res.y / 2));
  const double s = lerp(SpawnSize, MaxSize, f) * zoom;
  scaleX(s);
  scaleY(s);
  if (Skin) Skin->Fit(std::abs(s) * ParticleManager::getInstance().Skins.PixelsPerUnit());
  // Random factors can push opacity past 1, hence the clamp.
  alpha(std::clamp(lerp(StartAlpha, EndAlpha, f), 0.0, 1.0));
  if (Spin == 0)
    Turn = lerp(0, EndRotation, f);
  else
    Turn += Spin;
  rotation(Turn);
}

bool SimpleParticle::CheckLife() {
  const double now = rt::clock::now();
  Age += now - lastReading_;
  lastReading_ = now;
  // An Age equal to Life still lives; once set, dead_ holds until CopyTemplate.
  if (Age > Life) dead_ = true;
  return !dead_;
}

void SimpleParticle::UnPause() {
  lastReading_ = rt::clock::now();
  GameObject::UnPause();
}

void SimpleParticle::Remove() {
  // Its system may hold the last reference.
  const auto keep = weak_from_this().lock();
  Cam = nullptr;
  Skin = nullptr;
  // The link is cut before Forget, so a nested Remove cannot report twice; retire clears it
  // beforehand and skips Forget.
  ParticleSystem* system = std::exchange(ParentSystem, nullptr);
  GameObject::Remove();
  if (system) system->Forget(*this);
}
