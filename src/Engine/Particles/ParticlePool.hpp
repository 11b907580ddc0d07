#pragma once
// Idle particles kept for the next emission: a system takes its particles from the pool and
// gives them back when they die, so a running effect, and every burst after the first few,
// makes no trip to the heap. The registry (ParticleManager) holds the one pool of the program.

#include <cstddef>
#include <memory>
#include <vector>

class SimpleParticle;

class ParticlePool {
 public:
  std::size_t MaxIdle = 4096;  ///< idle particles kept at most (room made at the first); more go

  /// An idle particle, or a new one when none is idle.
  [[nodiscard]] std::shared_ptr<SimpleParticle> Get();
  /// Takes a dead particle back. A particle already in the pool, or one still on the display,
  /// is ignored.
  void Put(const std::shared_ptr<SimpleParticle>& particle);
  [[nodiscard]] std::size_t Idle() const { return idle_.size(); }
  void Clear();

 private:
  std::vector<std::shared_ptr<SimpleParticle>> idle_;
};
