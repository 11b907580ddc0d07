#include "Engine/Particles/ParticleManager.hpp"

#include <iterator>
#include <stdexcept>

#include "Engine/Particles/ParticleSystem.hpp"

ParticleManager& ParticleManager::getInstance() {
  static ParticleManager instance{SingletonBlocker{}};
  return instance;
}

ParticleManager::ParticleManager() {
  throw std::logic_error("Error: Instantiation failed: Use ParticleManager.getInstance() instead of new.");
}

ParticleManager::ParticleManager(SingletonBlocker) {
  sweep_.onTick = [this] { Update(); };
  sweep_.start();
}

ParticleManager::~ParticleManager() = default;

void ParticleManager::resetInstance() {
  ParticleManager& m = getInstance();
  m.systems_.clear();
  m.spares_.clear();
  m.Pool.Clear();
  m.Skins = ParticleSkins();
  m.sweep_.reset();
  m.sweep_.start();
}

void ParticleManager::Add(std::shared_ptr<ParticleSystem> system) {
  system->ActiveInManager = true;
  systems_.push_back(std::move(system));
}

// The walks below fix their count up front: a system's OnStop may start (and register) another.

void ParticleManager::Flush(bool clear) {
  const std::size_t n = systems_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::shared_ptr<ParticleSystem> s = systems_[i];
    if (clear) s->Clear();
    s->RemoveReady = true;
  }
}

void ParticleManager::Clear() {
  const std::size_t n = systems_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::shared_ptr<ParticleSystem> s = systems_[i];
    s->Stop();
    s->Clear();
  }
}

void ParticleManager::Remove() {
  Clear();
  sweep_.stop();
}

void ParticleManager::Update() {
  // The finished systems are moved to the end, keeping the others' order, and let go one by one
  // from there: each dies (its particles leaving the display) with the list already whole.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < systems_.size(); ++i)
    if (!systems_[i]->RemoveReady) std::swap(systems_[kept++], systems_[i]);
  while (systems_.size() > kept) {
    std::shared_ptr<ParticleSystem> dropped = std::move(systems_.back());
    systems_.pop_back();
    // Only a system no effect holds any more can be handed to the next burst.
    if (!dropped->Kind || dropped.use_count() != 1 || spares_.size() >= MaxSpares) continue;
    dropped->Renew();
    if (spares_.capacity() < MaxSpares) spares_.reserve(MaxSpares);  // all the room at once
    spares_.push_back(std::move(dropped));
  }
}

std::shared_ptr<ParticleSystem> ParticleManager::TakeSpare(const void* kind) {
  for (auto it = spares_.rbegin(); it != spares_.rend(); ++it) {
    if ((*it)->Kind != kind) continue;
    std::shared_ptr<ParticleSystem> s = std::move(*it);
    spares_.erase(std::next(it).base());
    return s;
  }
  return nullptr;
}
