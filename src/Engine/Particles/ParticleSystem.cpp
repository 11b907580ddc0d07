#include "Engine/Particles/ParticleSystem.hpp"

#include <stdexcept>
#include <utility>

#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Engine/Tools/HelpersUtils.hpp"
#include "Engine/Tools/Layer.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Core/Random.hpp"

namespace {

/// A random factor: 0 means none (1), otherwise random times `spread`.
double factor(double spread) { return spread == 0 ? 1 : rt::random::next() * spread; }

}  // namespace

ParticleSystem::ParticleSystem(int emitterInterval, int emitterRepeatCount,
                               std::shared_ptr<rt::DisplayObjectContainer> container, ParticleManager& registry)
    : stage1(std::move(container)),
      m_emitter(emitterInterval, emitterRepeatCount),
      updateTimer(Frequency, 0),
      registry_(registry) {
  // A callback may let go of the last owner of the system: hold it through the tick.
  m_emitter.onTick = [this] {
    if (!emitSubscribed_) return;
    const auto keep = weak_from_this().lock();
    Emit();
  };
  updateTimer.onTick = [this] {
    if (!recalcSubscribed_) return;
    const auto keep = weak_from_this().lock();
    ReCalc();
  };
}

ParticleSystem::~ParticleSystem() {
  for (std::size_t i = 0; i < m_ActiveParts.size(); ++i) retire(i);
}

void ParticleSystem::Pos(const rt::Point& p) {
  pos_ = p;
  m_Attach = p;
}

void ParticleSystem::UpdateDetails(Camera2D* camera, const Templates& templates, Attachment attachment) {
  m_GameCamera = camera;
  if (&templates != &m_particles) m_particles = templates;
  m_Attach = std::move(attachment);
}

// ---- lifecycle

void ParticleSystem::Start(bool disableOnEnd, bool skipRegistry) {
  if (disableOnEnd) {
    DisableOnEnd = true;
    CanStart = true;
  }
  if (m_emitter.running()) return;
  Show();
  if (!ActiveInManager && !skipRegistry) {
    auto self = weak_from_this().lock();
    if (!self) throw std::logic_error("a particle system is registered only when made with std::make_shared");
    registry_.Add(std::move(self));
  }
  emitSubscribed_ = true;
  m_emitter.start();
  Active = true;
  recalcSubscribed_ = true;
  updateTimer.start();
}

void ParticleSystem::Stop() {
  CanStart = !DisableOnEnd;
  m_emitter.stop();
  emitSubscribed_ = false;
  Active = false;
  if (!OnStop) return;
  try {
    const auto onStop = OnStop;  // it may replace itself
    onStop();
  } catch (const std::invalid_argument& e) {
    rt::log::warn("particle system OnStop: {}", e.what());
  }
}

void ParticleSystem::Pause() {
  recalcSubscribed_ = false;
  emitSubscribed_ = false;
}

void ParticleSystem::UnPause() {
  for (const auto& t : m_particles) t->UnPause();
  for (const auto& p : m_ActiveParts) p->UnPause();
  recalcSubscribed_ = true;
  emitSubscribed_ = true;
}

void ParticleSystem::Hide() {
  if (hidden_) return;
  hidden_ = true;
  setVisibleAll(false);
}

void ParticleSystem::Show() {
  if (!hidden_) return;
  hidden_ = false;
  setVisibleAll(true);
}

void ParticleSystem::setVisibleAll(bool visible) {
  for (const auto& p : m_ActiveParts)
    if (p) p->visible(visible);
}

void ParticleSystem::Clear() {
  m_cleared = true;
  for (std::size_t i = 0; i < m_ActiveParts.size(); ++i) retire(i);
  if (!walking_) m_ActiveParts.clear();
}

void ParticleSystem::Remove() {
  updateTimer.stop();
  m_Attach = std::monostate{};
  pos_ = {};
}

void ParticleSystem::Renew() {
  for (std::size_t i = 0; i < m_ActiveParts.size(); ++i) retire(i);
  m_ActiveParts.clear();  // keeps its room for the next batch
  m_emitter.reset();
  updateTimer.reset();
  emitSubscribed_ = false;
  recalcSubscribed_ = false;
  m_Attach = std::monostate{};
  pos_ = {};
  m_GameCamera = nullptr;
  stage1.reset();  // a spare does not keep the screen it last showed on
  hidden_ = true;
  Active = false;
  ActiveInManager = false;
  CanStart = true;
  CleanUp = false;
  RemoveReady = false;
  m_cleared = false;
  SourceIndex = 0;
  OnStop = nullptr;
}

// ---- ticks

// Emission, on each emitter tick, EmitterStrength passes (cut to MaxParticles). A pass makes
// nothing without a template, while hidden, or at the cap. Otherwise:
//   1. a particle from the pool; a template picked by Priority (SourceIndex); the skin put on;
//   2. the template's fields copied, the blend mode set;
//   3. born at the point, or on the object: against its velocity (times VelocityMod), at its
//      layer's parallax distance, scattered by up to PosRand on each axis;
//   4. birth and end sizes and opacities with their random factors; the end turn;
//   5. the Noise jitter, then PosOffset;
//   6. the system's Effects and Tint, invisible until its first update tick;
//   7. an object that is gone or off the display ends the whole tick here: this particle is
//      dropped, no more passes, no DisableOnEnd check;
//   8. on top of the container, placed by the system's camera; ExternalMods; the skin stopped
//      at AnimationLabel or at a random frame; appended to the live list.
// After the passes, DisableOnEnd stops the system once the live count equals EmitterStrength.
void ParticleSystem::Emit() {
  if (EmitterStrength > MaxParticles) EmitterStrength = MaxParticles;
  const HelpersUtils& h = HelpersUtils::getInstance();
  for (int pass = 0; pass < EmitterStrength; ++pass) {
    if (m_particles.empty() || hidden_ || int(m_ActiveParts.size()) >= MaxParticles || !stage1) continue;
    SourceIndex = h.PickFromSet(m_particles);
    const SimpleParticle& t = *m_particles[std::size_t(SourceIndex)];
    std::shared_ptr<SimpleParticle> p = registry_.Pool.Get();
    p->SetSkin(t.SkinClass);
    p->CopyTemplate(t);

    std::shared_ptr<GameObject> obj;
    const bool onObject = std::holds_alternative<std::weak_ptr<GameObject>>(m_Attach);
    if (const auto* point = std::get_if<rt::Point>(&m_Attach)) {
      pos_ = *point;
      p->Pos = *point;
    } else if (onObject) {
      obj = std::get<std::weak_ptr<GameObject>>(m_Attach).lock();
      if (obj) {
        p->Velocity = {-obj->Velocity.x * p->VelocityMod.x, -obj->Velocity.y * p->VelocityMod.y};
        p->ZDistance = obj->layer() ? obj->layer()->zDistance : 1;
        const double r = rt::random::next() * p->PosRand;
        const double sx = 2 * rt::random::next() - 1;
        const double sy = 2 * rt::random::next() - 1;
        p->Pos = {obj->Pos.x + r * sx, obj->Pos.y + r * sy};
      }
    }

    p->SpawnSize = t.SpawnSize * factor(t.SSRand);
    p->MaxSize = t.MaxSize * factor(t.ESRand);
    p->StartAlpha = t.StartAlpha * factor(t.SAlphaRand);
    p->EndAlpha = t.EndAlpha * factor(t.EAlphaRand);
    p->EndRotation = t.EndRotation + (t.RotRand == 0 ? 1 : rt::random::next() * t.RotRand);

    if (p->Noise) {
      p->Pos.x += 5 * h.sin(rt::random::next() * 360);
      p->Pos.y += 5 * h.cos(rt::random::next() * 360);
    }
    p->Pos += p->PosOffset;
    p->glow(Effects);
    p->colorTransform(Tint);
    p->visible(false);

    if (onObject && (!obj || !obj->stage())) {
      registry_.Pool.Put(p);
      return;
    }

    stage1->addChild(p);
    p->Cam = m_GameCamera;
    ExternalMods(*p);
    if (!AnimationLabel.empty()) p->Skin->gotoAndStop(AnimationLabel);
    if (p->RandomizeAnimLabel) p->Skin->gotoAndStop(int(rt::random::next() * (p->Skin->totalFrames() + 1)));
    p->ParentSystem = this;
    m_ActiveParts.push_back(std::move(p));
  }
  if (int(m_ActiveParts.size()) == EmitterStrength && DisableOnEnd) Stop();
}

void ParticleSystem::ReCalc() {
  RemoveDeadParticles();
  Update();
}

void ParticleSystem::RemoveDeadParticles() {
  // The count is fixed up front and dead particles only empty their slots, so that every
  // particle is visited once; the list closes up after the walk.
  const std::size_t n = m_ActiveParts.size();
  walking_ = true;
  for (std::size_t i = 0; i < n; ++i) {
    SimpleParticle* p = m_ActiveParts[i].get();
    if (!p) continue;
    p->UpdateLife();
    if (!hidden_) p->visible(true);
    if (!p->CheckLife()) retire(i);
  }
  walking_ = false;
  std::erase(m_ActiveParts, nullptr);
  if (m_ActiveParts.empty() && CleanUp) Remove();
}

void ParticleSystem::Update() {
  if ((m_ActiveParts.empty() && !Active) || m_cleared) RemoveReady = true;
}

void ParticleSystem::ExternalMods(SimpleParticle&) {}

void ParticleSystem::Forget(SimpleParticle& particle) {
  for (auto& slot : m_ActiveParts) {
    if (slot.get() != &particle) continue;
    const std::shared_ptr<SimpleParticle> p = std::move(slot);
    if (!walking_) std::erase(m_ActiveParts, nullptr);
    registry_.Pool.Put(p);
    return;
  }
}

void ParticleSystem::retire(std::size_t index) {
  const std::shared_ptr<SimpleParticle> p = std::move(m_ActiveParts[index]);
  if (!p) return;
  p->ParentSystem = nullptr;
  p->Remove();
  registry_.Pool.Put(p);
}
