// The last level's finale: its bursts, their timing and places, the end action a second after
// the last, and a show that is stopped or dropped half way.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Engine/Particles/PSys_Explosion.hpp"
#include "Game/GameConst.hpp"
#include "Game/Particles/EffectsFixture.hpp"
#include "Game/Particles/Fireworks.hpp"
#include "Runtime/Time/Clock.hpp"

namespace {

using Finale = effectstest::EffectsScene;

struct Shot {
  double at;
  rt::Point where;
  int particles;
};

/// Runs a show to its end, a millisecond at a time; the bursts as they went off.
std::vector<Shot> watch(Finale& scene, Fireworks& show, double& endedAt) {
  std::vector<Shot> shots;
  endedAt = -1;
  const double t0 = rt::clock::now();
  show.Start([&] { endedAt = rt::clock::now() - t0; });
  int seen = 0;
  while (endedAt < 0 && rt::clock::now() - t0 < 60000) {
    scene.vt.wait(1);
    if (show.Bursts() == seen) continue;
    seen = show.Bursts();
    const ParticleSystem& latest = scene.latest();
    const auto* burst = dynamic_cast<const PSys_Explosion*>(&latest);
    EXPECT_NE(burst, nullptr);
    shots.push_back({rt::clock::now() - t0, latest.Pos(), burst ? burst->EmitterStrength : 0});
  }
  return shots;
}

TEST_F(Finale, BurstsOfDotsOrFlowersAtRandomPlacesThenTheEndASecondAfterTheLast) {
  Fireworks show(*cam, 12, 500);
  double endedAt = 0;
  const std::vector<Shot> shots = watch(*this, show, endedAt);
  ASSERT_EQ(shots.size(), 12u);
  EXPECT_EQ(show.Bursts(), 12);
  EXPECT_DOUBLE_EQ(shots[0].at, 500);
  int dots = 0;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(shots[i].at - shots[i - 1].at, 200);
      EXPECT_LE(shots[i].at - shots[i - 1].at, 500);
    }
    EXPECT_GE(shots[i].where.x, 50);
    EXPECT_LT(shots[i].where.x, 750);
    EXPECT_GE(shots[i].where.y, 50);
    EXPECT_LT(shots[i].where.y, 600);
    EXPECT_TRUE(shots[i].particles == 60 || shots[i].particles == 5) << shots[i].particles;
    dots += shots[i].particles == 60;
  }
  EXPECT_GT(dots, 0);
  EXPECT_LT(dots, 12);
  EXPECT_DOUBLE_EQ(endedAt, shots.back().at + 1000);
  EXPECT_FALSE(show.Running());
  EXPECT_EQ(show.Anchor(), nullptr);
  EXPECT_TRUE(cam->GetGameObjects().empty());  // the anchor is gone
}

// Each burst is painted in a colour of the bright set, never the one before it, and the show
// as a whole runs through many of them; the colour reaches every particle the burst gives off.
TEST_F(Finale, EachBurstHasItsOwnBrightColourAndItsParticlesWearIt) {
  Fireworks show(*cam, 24, 300);
  std::vector<rt::ColorTransform> tints;
  int seen = 0;
  const double t0 = rt::clock::now();
  show.Start([] {});
  while (show.Bursts() < 24 && rt::clock::now() - t0 < 60000) {
    vt.wait(1);
    if (show.Bursts() == seen) continue;
    seen = show.Bursts();
    const ParticleSystem& burst = latest();
    tints.push_back(burst.Tint);
    vt.wait(1);  // the batch is born at the next timer pass
    ASSERT_FALSE(burst.m_ActiveParts.empty());
    for (const auto& p : burst.m_ActiveParts) EXPECT_EQ(p->colorTransform(), burst.Tint);
  }
  ASSERT_EQ(tints.size(), 24u);
  std::vector<rt::ColorTransform> distinct;
  for (std::size_t i = 0; i < tints.size(); ++i) {
    bool known = false;
    for (rt::Rgb c : Fireworks::Colours) known = known || tints[i] == Fireworks::BurstTint(c);
    EXPECT_TRUE(known) << "burst " << i << " is in a colour of the set";
    if (i > 0) {
      EXPECT_FALSE(tints[i] == tints[i - 1]) << "bursts " << i - 1 << " and " << i << " share a colour";
    }
    if (std::find(distinct.begin(), distinct.end(), tints[i]) == distinct.end()) distinct.push_back(tints[i]);
  }
  EXPECT_GE(distinct.size(), 5u) << "the show runs through many colours";
}

TEST_F(Finale, TheSameSeedGivesTheSameShow) {
  std::vector<Shot> runs[2];
  for (auto& run : runs) {
    ParticleManager::resetInstance();
    registry.Skins.Library(&art);
    rt::random::seed(99);
    Fireworks show(*cam, 8, 500);
    double endedAt = 0;
    run = watch(*this, show, endedAt);
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (std::size_t i = 0; i < runs[0].size(); ++i) {
    EXPECT_EQ(runs[0][i].at, runs[1][i].at);
    EXPECT_EQ(runs[0][i].where, runs[1][i].where);
    EXPECT_EQ(runs[0][i].particles, runs[1][i].particles);
  }
}

TEST_F(Finale, AShowStoppedOrDroppedHalfWayFiresNoMoreAndNeverEnds) {
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "dropped" : "stopped");
    auto show = std::make_unique<Fireworks>(*cam, 10, 500);
    bool ended = false;
    show->Start([&] { ended = true; });
    wait(1000);
    const int bursts = show->Bursts();
    EXPECT_GE(bursts, 2);
    const std::size_t systems = registry.Systems().size();
    if (dropped)
      show.reset();
    else
      show->Stop();
    wait(10000);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(cam->GetGameObjects().empty());
    EXPECT_LE(registry.Systems().size(), systems);
    if (show) {
      EXPECT_EQ(show->Bursts(), bursts);
    }
  }
}

TEST_F(Finale, TheGameSetsTheCountAndTheFirstWait) {
  Fireworks show(*cam);
  EXPECT_EQ(show.Count(), GameConst::FireworksCount);
  EXPECT_EQ(show.Cooldown(), GameConst::FireworksCooldown);
}

}  // namespace
