// The game's four bursts with their numbers: how many particles each shows, that it shows them
// once, how fast they leave, how they look over their lives, and where they are born.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Game/Particles/BirdFeathers.hpp"
#include "Game/Particles/EffectsFixture.hpp"
#include "Game/Particles/FlowerExplosion.hpp"
#include "Game/Particles/HeroHitStars.hpp"
#include "Game/Particles/RedDotExplosion.hpp"
#include "Support/AllocationCounter.hpp"

namespace {

using Bursts = effectstest::EffectsScene;

struct Burst {
  const char* name;
  std::function<void(const std::shared_ptr<GameObject>&)> start;  // as the game starts it
  const ExplosionRecipe& recipe;
  std::size_t count;
};

const Burst kBursts[] = {
    {"HeroHitStars", [](const auto& o) { HeroHitStars(o).Start(false); }, HeroHitStars::Recipe, 3},
    {"RedDotExplosion", [](const auto& o) { RedDotExplosion(o).Start(false); }, RedDotExplosion::Recipe, 60},
    {"BirdFeathers", [](const auto& o) { BirdFeathers(o).Start(); }, BirdFeathers::Recipe, 25},
    {"FlowerExplosion", [](const auto& o) { FlowerExplosion(o).Start(false); }, FlowerExplosion::Recipe, 5},
};

TEST_F(Bursts, ALaterBurstOfTheSameRecipeTakesTheFinishedSystemAndAllocatesNothing) {
  auto obj = add({400, 300}, "Front");
  std::size_t spares = 0;  // one per recipe so far
  for (const Burst& b : kBursts) {
    SCOPED_TRACE(b.name);
    b.start(obj);
    const ParticleSystem* first = &latest();
    wait(b.recipe.Life + 600.0);  // played out and swept
    ASSERT_TRUE(registry.Systems().empty());
    ASSERT_EQ(registry.Spares(), ++spares);

    const testsupport::AllocationCounter count;
    b.start(obj);
    ParticleSystem& again = latest();
    vt.wait(1);
    const std::size_t shown = again.m_ActiveParts.size();
    const bool hidden = again.Hidden();
    wait(b.recipe.Life + 600.0);
    EXPECT_EQ(count.allocations(), 0u);
    EXPECT_EQ(&again, first);
    EXPECT_EQ(shown, b.count);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(registry.Spares(), spares);
  }
}

TEST_F(Bursts, OnlyASystemNothingElseHoldsBecomesASpareAndASpareShowsNothingOfItsLastBurst) {
  auto obj = add({400, 300}, "Front");
  {
    // An effect that is kept keeps its system: the registry drops it but does not hand it on.
    auto kept = std::make_shared<HeroHitStars>(obj);
    kept->Start(false);
    wait(1600);
    EXPECT_TRUE(registry.Systems().empty());
    EXPECT_EQ(registry.Spares(), 0u);
  }
  // Flushed while its stars still live: the spare ends them and leaves the screen.
  HeroHitStars(obj).Start(false);
  ParticleSystem& s = latest();
  vt.wait(1);
  ASSERT_EQ(s.m_ActiveParts.size(), 3u);
  const auto* container = s.stage1.get();
  const std::size_t before = container->numChildren();
  registry.Flush();
  wait(600);
  ASSERT_EQ(registry.Spares(), 1u);
  EXPECT_EQ(container->numChildren(), before - 3);
  EXPECT_TRUE(s.m_ActiveParts.empty());
  EXPECT_TRUE(s.Hidden());
  EXPECT_FALSE(s.updateTimer.running());
  EXPECT_FALSE(s.stage1);
}

TEST_F(Bursts, EachShowsItsCountOnceWithinItsPowerAndPlaysItsLifeOut) {
  for (const Burst& b : kBursts) {
    SCOPED_TRACE(b.name);
    auto obj = add({400, 300}, "Front");
    b.start(obj);
    ParticleSystem& s = latest();
    EXPECT_EQ(s.m_ActiveParts.size(), 0u);  // at the next timer pass
    vt.wait(1);
    ASSERT_EQ(s.m_ActiveParts.size(), b.count);
    EXPECT_FALSE(s.Active);
    for (const auto& p : s.m_ActiveParts) {
      EXPECT_LE(std::abs(p->Velocity.x), b.recipe.Power);
      EXPECT_LE(std::abs(p->Velocity.y), b.recipe.Power);
      EXPECT_EQ(p->Life, b.recipe.Life);
      EXPECT_EQ(p->Skin->art().symbol, b.recipe.SkinClass);
      EXPECT_EQ(p->StartAcceleration(), b.recipe.StartAcceleration);
      EXPECT_EQ(p->EndAcceleration, b.recipe.EndAcceleration);
      EXPECT_EQ(p->StartAlpha, 1);
      EXPECT_EQ(p->EndAlpha, 0);
      EXPECT_LE(p->SpawnSize, b.recipe.SSRand);
      EXPECT_LE(p->MaxSize, b.recipe.MaxSize);
      EXPECT_GE(p->EndRotation, 360);
      EXPECT_LT(p->EndRotation, 370);
    }
    const SimpleParticle& t = *s.m_particles.at(0);
    EXPECT_EQ(t.PosRand, 30);
    EXPECT_TRUE(t.RandomizeAnimLabel);
    EXPECT_EQ(t.ZPos, b.recipe.ZPos);
    ASSERT_TRUE(t.RadMod.has_value());
    EXPECT_GE(*t.RadMod, 300);
    EXPECT_LT(*t.RadMod, 330);
    // Nothing more comes out; all of it fades out within its life and leaves the screen.
    wait(b.recipe.Life - 100.0);
    EXPECT_EQ(s.m_ActiveParts.size(), b.count);
    for (const auto& p : s.m_ActiveParts) EXPECT_LT(p->alpha(), 0.15);
    wait(200);
    EXPECT_EQ(s.m_ActiveParts.size(), 0u);
    EXPECT_TRUE(s.RemoveReady);
    obj->Remove();
  }
  wait(500);
  EXPECT_TRUE(registry.Systems().empty());
}

TEST_F(Bursts, APointBurstStaysWhereTheObjectWasWhenStarted) {
  auto bug = add({200, 250}, "Front");
  HeroHitStars(bug).Start(false);
  bug->Pos = {700, 50};
  vt.wait(1);
  for (const auto& p : latest().m_ActiveParts) EXPECT_EQ(p->Pos, rt::Point(200, 250));
  wait(300);
  for (const auto& p : latest().m_ActiveParts) {
    EXPECT_LT(std::abs(p->Pos.x - 200), 200);
    EXPECT_LT(std::abs(p->Pos.y - 250), 200);
  }
}

// Red dots are held back 10 units a tick at birth and 5 at the end: the slow ones run backward,
// the fast ones on; flowers are pushed on and keep going the way they were flung.
TEST_F(Bursts, RedDotsRunBackwardWhileFlowersArePushedOn) {
  auto anchor = add({400, 300}, "Front");
  RedDotExplosion(anchor).Start(false);
  ParticleSystem& dots = latest();
  FlowerExplosion(anchor).Start(false);
  ParticleSystem& flowers = latest();
  vt.wait(1);
  std::vector<rt::Point> dotsFlung, flowersFlung;
  for (const auto& p : dots.m_ActiveParts) dotsFlung.push_back(p->Velocity);
  for (const auto& p : flowers.m_ActiveParts) flowersFlung.push_back(p->Velocity);
  wait(300);
  int backward = 0;
  for (std::size_t i = 0; i < dotsFlung.size(); ++i) {
    const rt::Point moved = dots.m_ActiveParts[i]->Pos - rt::Point(400, 300);
    backward += moved.x * dotsFlung[i].x + moved.y * dotsFlung[i].y < 0;
  }
  EXPECT_GT(backward, 30);
  EXPECT_LT(backward, 60);
  for (std::size_t i = 0; i < flowersFlung.size(); ++i) {
    const rt::Point moved = flowers.m_ActiveParts[i]->Pos - rt::Point(400, 300);
    EXPECT_GT(moved.x * flowersFlung[i].x + moved.y * flowersFlung[i].y, 0);
  }
}

TEST_F(Bursts, FeathersScatterAboutTheBirdAtItsLayersDistanceAndSurviveItsRemoval) {
  cam->AddLayer(LayerDescriptor{.name = "Sky", .zDistance = 2});
  auto bird = add({300, 150}, "Sky");
  bird->Velocity = {1.5, 0};
  auto feathers = std::make_shared<BirdFeathers>(bird);
  feathers->Start();
  feathers.reset();  // not kept: the registry keeps its system
  bird->Remove();    // the bird's fade is shorter than the feathers' life
  vt.wait(1);
  ParticleSystem& s = latest();
  ASSERT_EQ(s.m_ActiveParts.size(), 0u);  // it left the display before the batch: none

  auto robin = add({300, 150}, "Sky");
  BirdFeathers(robin).Start();
  ParticleSystem& r = latest();
  vt.wait(1);
  ASSERT_EQ(r.m_ActiveParts.size(), 25u);
  robin->Remove();
  for (const auto& p : r.m_ActiveParts) {
    EXPECT_LE(std::abs(p->Pos.x - 300), 30);
    EXPECT_LE(std::abs(p->Pos.y - 150), 30);
    EXPECT_EQ(p->ZDistance, 2);
  }
  wait(1100);
  EXPECT_EQ(r.m_ActiveParts.size(), 0u);
}

}  // namespace
