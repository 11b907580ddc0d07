#include "Engine/Particles/ParticleManager.hpp"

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
  m.dropped_.clear();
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
  // The dropped systems die after the list is whole again: their particles leave the display
  // as they go, and nothing of that may see a half-swept list.
  for (auto& s : systems_)
    if (s->RemoveReady) dropped_.push_back(std::move(s));
  std::erase(systems_, nullptr);
  dropped_.clear();
}
