// Once its systems are running, the particle path does not touch the heap: update ticks,
// emitter ticks, deaths and births from the pool, and the registry's sweeps.

#include <gtest/gtest.h>

#include "Engine/Particles/ParticleFixture.hpp"
#include "Support/AllocationCounter.hpp"

namespace {

using particletest::ParticleScene;
using ParticleAllocation = ParticleScene;

template <class F>
std::size_t allocationsDuring(F fn) {
  const testsupport::AllocationCounter count;
  fn();
  return count.allocations();
}

TEST_F(ParticleAllocation, RunningSystemsTickDieAndAreBornAgainWithoutTheHeap) {
  // A stream on a drifting object, a stream on a point with noise and spin, and a long-lived
  // burst: births, deaths and rebirths from the pool every few ticks.
  auto bird = add({300, 200});
  bird->Velocity = {0.2, 0};
  auto feather = dot(400);
  feather->PosRand = 30;
  feather->SSRand = 0.8;
  feather->ESRand = 1;
  feather->EndAlpha = 0;
  feather->StartAcceleration({-5, -5});
  feather->EndAcceleration = {0, 0};
  feather->RandomizeAnimLabel = true;
  auto onBird = make(30, 0);
  onBird->UpdateDetails(cam.get(), {feather}, std::weak_ptr<GameObject>(bird));
  onBird->EmitterStrength = 8;

  auto spark = dot(250);
  spark->Noise = true;
  spark->Spin = 12;
  spark->Gravity = 0.2;
  auto onPoint = pointSystem(20, 0, {500, 300}, spark);
  onPoint->EmitterStrength = 5;

  auto boom = make<PSys_Explosion>(4, 0, 60);
  boom->UpdateDetails(cam.get(), {dot(5000)}, rt::Point{400, 300});

  onBird->Start();
  onPoint->Start();
  boom->Start();
  frames(80);  // two seconds: lists, pool and timer registry at their working size
  ASSERT_GT(onBird->m_ActiveParts.size() + onPoint->m_ActiveParts.size(), 50u);
  ASSERT_GT(registry.Pool.Idle(), 0u);

  EXPECT_EQ(allocationsDuring([&] { frames(200); }), 0u);  // five seconds, ten sweeps
  EXPECT_EQ(boom->m_ActiveParts.size(), 0u);               // died in the counted stretch, back to the pool
}

TEST_F(ParticleAllocation, ALaterBurstTakesItsParticlesFromThePool) {
  auto first = make<PSys_Explosion>(2, 0, 40);
  first->UpdateDetails(cam.get(), {dot(200)}, rt::Point{400, 300});
  first->Start();
  frames(20);
  ASSERT_EQ(first->m_ActiveParts.size(), 0u);
  ASSERT_GE(registry.Pool.Idle(), 40u);

  auto second = make<PSys_Explosion>(2, 0, 40);
  second->UpdateDetails(cam.get(), {dot(200)}, rt::Point{400, 300});
  second->m_ActiveParts.reserve(40);
  second->Start();
  EXPECT_EQ(allocationsDuring([&] { frame(); }), 0u);  // the whole batch of 40, pooled
  EXPECT_EQ(second->m_ActiveParts.size(), 40u);
}

}  // namespace
