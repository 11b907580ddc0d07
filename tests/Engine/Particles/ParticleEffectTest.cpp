// Particle effects: bound to an object, started on it or on the point where it stands, and
// driven by the object's own pause, stop and restore (the camera's particle culling).

#include <gtest/gtest.h>

#include "Engine/Particles/ParticleEffect.hpp"
#include "Engine/Particles/ParticleFixture.hpp"
#include "Runtime/Core/Log.hpp"
#include "Support/LogCapture.hpp"

namespace {

using particletest::ParticleScene;
using Effects = ParticleScene;

/// A steady stream of long-lived dots, one every 50 ms.
struct Sparks : ParticleEffect {
  // InitParticles is called here because a virtual call from the base constructor would not reach
  // this override. For the same reason, a class derived from Sparks would not have its own
  // override called from here.
  explicit Sparks(const std::shared_ptr<GameObject>& o) : ParticleEffect(o) { InitParticles(); }
  void InitParticles() override {
    sourceParticles = {ParticleScene::dot(100000)};
    // Without a container, psys stays null while sourceParticles is still filled; the last test
    // depends on this.
    if (container()) psys = std::make_shared<ParticleSystem>(50, 0, container(), Particle_Manager());
  }
};

TEST_F(Effects, OnTheObjectTheParticlesFollowItOnAPointTheyStayWhereItWas) {
  auto bug = add({100, 100});
  Sparks follow(bug), stay(bug);
  follow.Start(true);
  stay.Start(false);
  EXPECT_TRUE(follow.Started());
  EXPECT_TRUE(follow.Active());
  EXPECT_EQ(registry.Systems().size(), 2u);
  // Births fall at about 50 and 100 ms. Moving the bug at 60 puts one before the move and one
  // after, so index 1 below is the particle that tells the two modes apart.
  wait(60, 5);
  bug->Pos = {600, 400};
  wait(60, 5);
  ASSERT_EQ(follow.psys->m_ActiveParts.size(), 2u);
  ASSERT_EQ(stay.psys->m_ActiveParts.size(), 2u);
  // A dot moves (-1, -1) a tick; born within a few ticks of the place.
  EXPECT_NEAR(follow.psys->m_ActiveParts[1]->Pos.x, 600, 5);
  EXPECT_NEAR(stay.psys->m_ActiveParts[1]->Pos.x, 100, 5);
  EXPECT_EQ(stay.psys->Pos(), rt::Point(100, 100));

  follow.Stop();
  EXPECT_FALSE(follow.Started());
  EXPECT_FALSE(follow.Active());
  // Four more births would fit into 200 ms at one every 50 ms, so an unchanged count shows that
  // emission stopped.
  wait(200, 5);
  EXPECT_EQ(follow.psys->m_ActiveParts.size(), 2u);  // the live ones play out
}

TEST_F(Effects, TheObjectsCullingStopsItsEffectsAndRestoresThemWithoutRegisteringTwice) {
  auto bug = add({100, 100});
  auto sparks = std::make_shared<Sparks>(bug);
  bug->addParticleEffect(sparks);
  sparks->Start();
  ASSERT_EQ(registry.Systems().size(), 1u);

  bug->StopActiveParticles(true);
  EXPECT_FALSE(sparks->Started());
  EXPECT_TRUE(sparks->Filtered);
  EXPECT_FALSE(sparks->psys->Active);

  bug->RestoreActiveParticles();
  EXPECT_TRUE(sparks->Started());
  EXPECT_FALSE(sparks->Filtered);
  EXPECT_TRUE(sparks->psys->Active);
  // Start registered the system once; restoring makes it active again without adding a second
  // entry.
  EXPECT_EQ(registry.Systems().size(), 1u);

  // With false the effect is stopped but not marked as Filtered, and the second argument sets the
  // system's CleanUp flag.
  bug->StopActiveParticles(false, true);
  EXPECT_TRUE(sparks->psys->CleanUp);
  bug->RestoreActiveParticles();  // stopped, not filtered: stays stopped
  EXPECT_FALSE(sparks->Started());
}

TEST_F(Effects, PausingTheObjectHoldsItsEffectsParticles) {
  auto bug = add({100, 100});
  auto sparks = std::make_shared<Sparks>(bug);
  bug->addParticleEffect(sparks);
  sparks->Start();
  wait(60, 5);
  ASSERT_EQ(sparks->psys->m_ActiveParts.size(), 1u);
  bug->Pause();
  // A copy, not a reference, so that it keeps the old place while the particle moves on.
  const rt::Point held = sparks->psys->m_ActiveParts[0]->Pos;
  wait(300, 5);
  EXPECT_EQ(sparks->psys->m_ActiveParts[0]->Pos, held);
  // The pause holds births as well as motion: 300 ms would otherwise have added about six
  // particles.
  EXPECT_EQ(sparks->psys->m_ActiveParts.size(), 1u);
  bug->UnPause();
  wait(60, 5);
  EXPECT_NE(sparks->psys->m_ActiveParts[0]->Pos, held);
}

TEST_F(Effects, RemovingTheObjectStopsItsEffects) {
  auto bug = add({100, 100});
  auto sparks = std::make_shared<Sparks>(bug);
  bug->addParticleEffect(sparks);
  sparks->Start();
  bug->Remove();
  EXPECT_FALSE(sparks->Started());
  EXPECT_FALSE(sparks->psys->Active);
}

TEST_F(Effects, AnObjectInNoCameraGivesAnEffectWithoutASystem) {
  // The capture has to exist before the effect, whose constructor writes the message.
  testsupport::LogCapture logs;
  Sparks lost(std::make_shared<GameObject>());
  EXPECT_NE(logs.text().find("in no camera"), std::string::npos);
  EXPECT_EQ(lost.psys, nullptr);
  lost.Start(false);
  // Started follows the Start call even with no system, whereas Active stays false without one.
  EXPECT_TRUE(lost.Started());
  EXPECT_FALSE(lost.Active());
  EXPECT_TRUE(registry.Systems().empty());
}

}  // namespace
