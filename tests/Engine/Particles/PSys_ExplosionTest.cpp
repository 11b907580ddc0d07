// The burst: one batch in random directions at up to Power per axis, the young particles sped
// up through the first eighth of their lives, then stopped.

#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Particles/ParticleFixture.hpp"

namespace {

using particletest::ParticleScene;
using Explosions = ParticleScene;

std::shared_ptr<PSys_Explosion> burst(ParticleScene& scene, int power, int strength, int life) {
  auto b = scene.make<PSys_Explosion>(power, 0, strength);
  b->UpdateDetails(scene.cam.get(), {ParticleScene::dot(life)}, rt::Point{400, 300});
  return b;
}

TEST_F(Explosions, OneBatchComesOutAtTheNextTimerPassAndNothingMore) {
  auto b = burst(*this, 2, 25, 100000);
  EXPECT_TRUE(b->DisableOnEnd);
  EXPECT_EQ(b->m_emitter.repeatCount(), 1);
  b->Start();
  EXPECT_EQ(b->m_ActiveParts.size(), 0u);
  wait(1);
  EXPECT_EQ(b->m_ActiveParts.size(), 25u);
  EXPECT_FALSE(b->Active);
  wait(3000, 10);
  EXPECT_EQ(b->m_ActiveParts.size(), 25u);
}

TEST_F(Explosions, BirthSpeedsStayWithinPowerOnEachAxisAndSpreadEveryWay) {
  auto b = burst(*this, 5, 400, 100000);
  b->Start();
  wait(1);
  int quadrants[4] = {};
  double fastest = 0;
  for (const auto& p : b->m_ActiveParts) {
    EXPECT_LE(std::abs(p->Velocity.x), 5);
    EXPECT_LE(std::abs(p->Velocity.y), 5);
    quadrants[(p->Velocity.x < 0) + 2 * (p->Velocity.y < 0)]++;
    fastest = std::max(fastest, std::abs(p->Velocity.x));
  }
  for (int q : quadrants) EXPECT_GT(q, 50);
  EXPECT_GT(fastest, 4);
}

// With the update tick every 30 ms a particle of life 1000 is sped up 5 times (to about twice
// its birth speed), one of life 2000 nine times; older ones keep their speed.
TEST_F(Explosions, TheYoungAreSpedUpThroughTheFirstEighthOfTheirLives) {
  struct Case {
    int life;
    int boosts;
  };
  for (const Case c : {Case{1000, 5}, Case{2000, 9}}) {
    SCOPED_TRACE(c.life);
    auto b = burst(*this, 3, 20, c.life);
    b->Start();
    wait(1);
    std::vector<rt::Point> birth;
    for (const auto& p : b->m_ActiveParts) birth.push_back(p->Velocity);
    wait(c.life * 0.5, 5);
    ASSERT_EQ(b->m_ActiveParts.size(), birth.size());
    const double k = std::pow(1.15, c.boosts);
    for (std::size_t i = 0; i < birth.size(); ++i) {
      EXPECT_NEAR(b->m_ActiveParts[i]->Velocity.x, birth[i].x * k, 1e-9);
      EXPECT_NEAR(b->m_ActiveParts[i]->Velocity.y, birth[i].y * k, 1e-9);
    }
  }
}

}  // namespace
