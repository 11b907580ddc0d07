#pragma once
// The one registry of particle systems, reached through getInstance(): it holds every started
// system in the order they registered, drops the finished ones on a sweep every 500 ms, and
// can stop or clear all of them at once, which the level does at its teardown (Clear) and the
// results screen when it closes (Flush(true)). It also keeps what all systems share: the pool
// of idle particles, the drawn particle skins, and the spares: finished systems made for a
// recipe (their Kind), renewed and kept for the next burst of that recipe.
//
//   auto& registry = ParticleManager::getInstance();   // the sweep starts with the first call
//   registry.Clear();                                  // every particle off the screen at once
//
// Constructing one directly throws std::logic_error "Error: Instantiation failed: Use
// ParticleManager.getInstance() instead of new.". Tests call resetInstance().

#include <memory>
#include <vector>

#include "Engine/Particles/ParticlePool.hpp"
#include "Engine/Particles/ParticleSkins.hpp"
#include "Runtime/Time/Timer.hpp"

class ParticleSystem;

class ParticleManager {
  struct SingletonBlocker {
    explicit SingletonBlocker() = default;
  };

 public:
  static constexpr int Frequency = 500;  ///< ms between two sweeps

  /// The one registry, made (and its sweep started) on the first call.
  static ParticleManager& getInstance();
  /// Refused: throws std::logic_error "Error: Instantiation failed: Use
  /// ParticleManager.getInstance() instead of new.".
  ParticleManager();
  explicit ParticleManager(SingletonBlocker);
  ParticleManager(const ParticleManager&) = delete;
  ParticleManager& operator=(const ParticleManager&) = delete;
  ~ParticleManager();
  /// Lets go of every system (their particles leave the screen), the spares, the pool and the
  /// drawn skins,
  /// puts the skin settings back to their defaults, and starts the sweep afresh on the current
  /// clock. For tests.
  static void resetInstance();

  // Declared before the systems: a system let go hands its particles back to the pool.
  ParticleSkins Skins;  ///< the drawn particle skins
  ParticlePool Pool;    ///< idle particles

  /// Registered systems, in registration order.
  [[nodiscard]] const std::vector<std::shared_ptr<ParticleSystem>>& Systems() const { return systems_; }
  /// ActiveInManager = true; appended.
  void Add(std::shared_ptr<ParticleSystem> system);
  /// Every system: cleared first if `clear`, then RemoveReady; the next sweep drops them all.
  void Flush(bool clear = false);
  /// Every system stopped and cleared; each marks itself RemoveReady on its next update tick.
  void Clear();
  /// Clear, then the sweep stops for good.
  void Remove();
  /// The sweep: drops every RemoveReady system, the others keep their order. A dropped system
  /// with a Kind that nothing else holds becomes a spare.
  void Update();
  /// A spare system of `kind`, renewed and no longer kept here; none when there is none.
  [[nodiscard]] std::shared_ptr<ParticleSystem> TakeSpare(const void* kind);
  /// Spare systems kept, of every kind.
  [[nodiscard]] std::size_t Spares() const { return spares_.size(); }
  std::size_t MaxSpares = 64;  ///< spare systems kept at most (room made at the first); more go

  /// The sweep timer is running.
  [[nodiscard]] bool Sweeping() const { return sweep_.running(); }

 private:
  rt::Timer sweep_{Frequency, 0};
  std::vector<std::shared_ptr<ParticleSystem>> systems_;
  std::vector<std::shared_ptr<ParticleSystem>> spares_;
};
