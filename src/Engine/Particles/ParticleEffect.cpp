/*
 * Binds a particle system to a game object that it holds only weakly. The constructor takes the
 * camera and container, a subclass's InitParticles supplies psys, and Start attaches the system
 * before starting it. The control methods skip a missing psys.
 */
#include "Engine/Particles/ParticleEffect.hpp"

#include "Engine/Particles/ParticleManager.hpp"
#include "Engine/Tools/Camera2D.hpp"
#include "Runtime/Core/Log.hpp"

ParticleEffect::ParticleEffect(const std::shared_ptr<GameObject>& obj) : gameObj(obj) {
  if (obj && obj->Cam) {
    cam_ = obj->Cam;
    container_ = cam_->Parent;
  } else {
    rt::log::warn("particle effect for {}: the object is in no camera, so the effect shows nothing",
                  obj ? obj->SelfClass() : std::string("no object"));
  }
}

ParticleEffect::~ParticleEffect() = default;

ParticleManager& ParticleEffect::Particle_Manager() { return ParticleManager::getInstance(); }

void ParticleEffect::InitParticles() {}

void ParticleEffect::AttachPSys(const ParticleSystem::Templates& templates, ParticleSystem& system, bool onObject) {
  const std::shared_ptr<GameObject> obj = gameObj.lock();
  ParticleSystem::Attachment at;
  if (obj)
    at = onObject ? ParticleSystem::Attachment(std::weak_ptr<GameObject>(obj)) : ParticleSystem::Attachment(obj->Pos);
  // A live object's present camera is used, even if it differs from the one taken at construction;
  // once the object is gone, cam_ goes with a default attachment.
  system.UpdateDetails(obj ? obj->Cam : cam_, templates, std::move(at));
}

void ParticleEffect::Start(bool onObject) {
  if (psys) {
    AttachPSys(sourceParticles.empty() ? psys->m_particles : sourceParticles, *psys, onObject);
    psys->Start(false, Filtered);
  }
  // Set even without a psys, so Started() can be true while Active() is false.
  started_ = true;
}

void ParticleEffect::Stop() {
  if (psys) psys->Stop();
  started_ = false;
}

void ParticleEffect::Pause() {
  if (psys) psys->Pause();
}

void ParticleEffect::UnPause() {
  if (psys) psys->UnPause();
}

bool ParticleEffect::Active() const { return psys && psys->Active; }

void ParticleEffect::CleanUp(bool cleanUp) {
  if (psys) psys->CleanUp = cleanUp;
}
