#include "Engine/Particles/ParticlePool.hpp"

#include "Engine/Particles/SimpleParticle.hpp"

std::shared_ptr<SimpleParticle> ParticlePool::Get() {
  if (idle_.empty()) return std::make_shared<SimpleParticle>();
  std::shared_ptr<SimpleParticle> p = std::move(idle_.back());
  idle_.pop_back();
  p->pooled_ = false;
  return p;
}

void ParticlePool::Put(const std::shared_ptr<SimpleParticle>& particle) {
  if (!particle || particle->pooled_ || particle->parent() || idle_.size() >= MaxIdle) return;
  // All the room at once, so that taking particles back never grows the list during play.
  if (idle_.capacity() < MaxIdle) idle_.reserve(MaxIdle);
  particle->pooled_ = true;
  idle_.push_back(particle);
}

void ParticlePool::Clear() {
  for (const auto& p : idle_) p->pooled_ = false;
  idle_.clear();
}
