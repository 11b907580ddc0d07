// The registry: one instance, the sweep every 500 ms, and the two ways a screen empties it at
// once (the level's Clear at its teardown, the results screen's Flush(true)).

#include <gtest/gtest.h>

#include "Engine/Particles/ParticleFixture.hpp"
#include "Runtime/Time/Timer.hpp"
#include "Support/ExpectSingleton.hpp"

namespace {

using particletest::ParticleScene;
using Registry = ParticleScene;

TEST_F(Registry, ConstructingOneDirectlyIsRefusedWithItsClassName) {
  testsupport::expectSingleton<ParticleManager>("ParticleManager");
  EXPECT_EQ(&ParticleManager::getInstance(), &registry);
  EXPECT_TRUE(registry.Sweeping());
  EXPECT_EQ(ParticleManager::Frequency, 500);
}

TEST_F(Registry, TheSweepDropsFinishedSystemsAndKeepsTheOthersInOrder) {
  auto a = pointSystem(40, 0, {100, 100});
  auto b = pointSystem(0, 1, {200, 100}, dot(100));
  auto c = pointSystem(40, 0, {300, 100});
  a->Start();
  b->Start(true);  // one particle, stopped at once, finished when it dies
  c->Start();
  ASSERT_EQ(registry.Systems().size(), 3u);
  wait(490, 5);
  EXPECT_TRUE(b->RemoveReady);
  EXPECT_EQ(registry.Systems().size(), 3u);  // not before the sweep
  wait(10, 5);
  ASSERT_EQ(registry.Systems().size(), 2u);
  EXPECT_EQ(registry.Systems()[0], a);
  EXPECT_EQ(registry.Systems()[1], c);
}

TEST_F(Registry, ASystemNobodyKeepsIsReleasedAfterTheSweepAndItsTimersEnd) {
  const std::size_t timersBefore = rt::Timer::runningCount();
  std::weak_ptr<ParticleSystem> weak;
  {
    auto s = pointSystem(0, 1, {100, 100}, dot(100));
    s->EmitterStrength = 4;
    s->Start(true);
    weak = s;
  }
  wait(50, 5);
  EXPECT_FALSE(weak.expired());  // the registry keeps it while its particles live
  EXPECT_GT(rt::Timer::runningCount(), timersBefore);
  wait(500, 5);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(rt::Timer::runningCount(), timersBefore);
}

// Level teardown: every system stopped and cleared; the particles leave the screen at once,
// the systems leave the registry within a sweep, and no particle timer is left running.
TEST_F(Registry, ClearEmptiesTheScreenAtOnceAndTheRegistryWithinASweep) {
  const std::size_t timersBefore = rt::Timer::runningCount();
  for (int i = 0; i < 4; ++i) {
    auto s = pointSystem(20, 0, {100.0 + 100 * i, 200}, dot(100000));
    s->EmitterStrength = 5;
    s->Start();
  }
  auto boom = make<PSys_Explosion>(3, 0, 30);
  boom->UpdateDetails(cam.get(), {dot(100000)}, rt::Point{400, 300});
  boom->Start();
  wait(100, 5);
  ASSERT_GT(root->numChildren(), cam->LayersCount + 50);
  boom.reset();
  registry.Clear();
  EXPECT_EQ(root->numChildren(), cam->LayersCount);
  for (const auto& s : registry.Systems()) {
    EXPECT_FALSE(s->Active);
    EXPECT_TRUE(s->m_ActiveParts.empty());
  }
  wait(500, 5);
  EXPECT_TRUE(registry.Systems().empty());
  EXPECT_EQ(rt::Timer::runningCount(), timersBefore);
}

TEST_F(Registry, FlushWithClearingTakesEveryParticleOffAtOnceAndDropsAllAtTheNextSweep) {
  auto a = pointSystem(20, 0, {100, 100}, dot(100000));
  auto b = pointSystem(20, 0, {200, 100}, dot(100000));
  a->Start();
  b->Start();
  wait(100, 5);
  registry.Flush(true);
  EXPECT_EQ(root->numChildren(), cam->LayersCount);
  EXPECT_TRUE(a->RemoveReady);
  EXPECT_TRUE(b->RemoveReady);
  wait(500, 5);
  EXPECT_TRUE(registry.Systems().empty());
}

TEST_F(Registry, ASystemLetGoWithLiveParticlesTakesThemOffTheScreen) {
  {
    auto s = pointSystem(20, 0, {100, 100}, dot(100000));
    s->Start();
  }
  wait(100, 5);
  ASSERT_GT(root->numChildren(), cam->LayersCount);
  registry.Flush(false);  // dropped with its particles still alive
  wait(500, 5);
  EXPECT_TRUE(registry.Systems().empty());
  EXPECT_EQ(root->numChildren(), cam->LayersCount);
}

TEST_F(Registry, RemoveClearsAndStopsTheSweepForGood) {
  auto s = pointSystem(20, 0, {100, 100}, dot(100000));
  s->Start();
  wait(60, 5);
  registry.Remove();
  EXPECT_EQ(root->numChildren(), cam->LayersCount);
  EXPECT_FALSE(registry.Sweeping());
  wait(1000, 5);
  EXPECT_EQ(registry.Systems().size(), 1u);  // nobody sweeps any more
}

TEST_F(Registry, AnOnStopThatStartsAnotherSystemDuringClearIsSafe) {
  auto a = pointSystem(20, 0, {100, 100});
  std::shared_ptr<ParticleSystem> late;
  a->OnStop = [&] {
    late = pointSystem(20, 0, {200, 100});
    late->Start();
  };
  a->Start();
  wait(40, 5);
  registry.Clear();
  ASSERT_EQ(registry.Systems().size(), 2u);
  EXPECT_EQ(registry.Systems()[1], late);
  EXPECT_TRUE(late->Active);
}

}  // namespace
