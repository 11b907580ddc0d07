// Particle systems on the virtual clock: when and how many particles come out, how long they
// live, how they move and look, where they are born, and what pausing, hiding, clearing and a
// vanishing object do to them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "Engine/Particles/ParticleFixture.hpp"
#include "Runtime/Core/Log.hpp"
#include "Runtime/Time/Clock.hpp"
#include "Support/LogCapture.hpp"

namespace {

using particletest::ParticleScene;
using ParticleSystems = ParticleScene;

// Reads the system's live list directly, so particles that are hidden or not yet placed by a first
// tick count as well.
std::size_t live(const ParticleSystem& s) { return s.m_ActiveParts.size(); }

// Building a system neither shows nor registers it: the registry stays empty because the system
// joins it in Start.
TEST_F(ParticleSystems, AFreshSystemIsHiddenAndEmitsNothingUntilStarted) {
  auto s = pointSystem(10, 0, {100, 100});
  EXPECT_TRUE(s->Hidden());
  wait(200, 10);
  s->Emit();  // even an emitter tick by hand: a hidden system makes nothing
  EXPECT_EQ(live(*s), 0u);
  EXPECT_EQ(root->numChildren(), cam->LayersCount);  // only the camera's layers
  EXPECT_TRUE(registry.Systems().empty());
}

// With a period of 100 ms and a repeat count of 3, batches of 4 land at 100, 200 and 300 ms. The
// life of 10000 ms outlasts the test, so the count can't fall and hide a missing or extra batch.
TEST_F(ParticleSystems, BatchesComeOnEmitterTicksAndStopWithTheRepeatCount) {
  auto s = pointSystem(100, 3, {100, 100}, dot(10000));
  s->EmitterStrength = 4;
  s->Start();
  EXPECT_TRUE(s->Active);
  EXPECT_TRUE(s->ActiveInManager);
  ASSERT_EQ(registry.Systems().size(), 1u);
  // Each pair is a further wait and the live count after it, so the checks fall at 99, 100, 199,
  // 200, 300 and 1200 ms, just before and on a tick.
  const std::pair<double, std::size_t> expected[] = {{99, 0}, {1, 4}, {99, 4}, {1, 8}, {100, 12}, {900, 12}};
  for (const auto& [ms, count] : expected) {
    wait(ms);
    EXPECT_EQ(live(*s), count) << "at " << rt::clock::now() << " ms";
  }
  // Every particle sits on top of the container, above the layers.
  EXPECT_EQ(root->numChildren(), cam->LayersCount + 12);
  // The newest particle is the last entry of the live list and also the topmost child, so both
  // lists grow at the same end.
  EXPECT_EQ(root->getChildAt(root->numChildren() - 1), s->m_ActiveParts.back().get());
}

TEST_F(ParticleSystems, DisableOnEndStopsRightAfterTheBatchAndCallsOnStopOnce) {
  auto s = pointSystem(0, 1, {100, 100});
  s->EmitterStrength = 5;
  int stops = 0;
  s->OnStop = [&] { ++stops; };
  // Passing true asks for the stop right after the batch, which also clears CanStart. The period
  // of 0 brings that batch within the first millisecond.
  s->Start(true);
  wait(1);
  EXPECT_EQ(live(*s), 5u);
  EXPECT_FALSE(s->Active);
  EXPECT_FALSE(s->CanStart);
  EXPECT_EQ(stops, 1);
}

// The callback runs inside Stop, which catches the exception and logs its message. The system
// still has to end up inactive with its emitter timer stopped, whatever the callback threw.
TEST_F(ParticleSystems, AnArgumentErrorOfOnStopIsLoggedAndTheStopHolds) {
  auto s = pointSystem(10, 0, {100, 100});
  s->OnStop = [] { throw std::invalid_argument("no such sound"); };
  s->Start();
  testsupport::LogCapture logs;
  EXPECT_NO_THROW(s->Stop());
  EXPECT_NE(logs.text().find("no such sound"), std::string::npos);
  EXPECT_FALSE(s->Active);
  EXPECT_FALSE(s->m_emitter.running());
}

// The first pass asks for 200 and gets the cap of 50. The later passes find the list full and add
// nothing, and with a life of 100000 ms no death makes room.
TEST_F(ParticleSystems, StrengthAboveTheCapIsCutAndNoPassAddsAtTheCap) {
  auto s = pointSystem(30, 0, {100, 100}, dot(100000));
  s->EmitterStrength = 200;
  s->MaxParticles = 50;
  s->Start();
  for (int i = 0; i < 10; ++i) {
    wait(30, 5);
    EXPECT_EQ(live(*s), 50u);
  }
  // The cut is written back to the field, so a caller reading EmitterStrength afterwards sees 50
  // and not the 200 it set.
  EXPECT_EQ(s->EmitterStrength, 50);
}

// A particle of life 1000 emitted at 10 ms lives until the first update tick (every 30 ms) at
// which more than 1000 ms have passed, paused time not counted.
TEST_F(ParticleSystems, AParticleDiesAtTheFirstTickPastItsLifePausedTimeNotCounted) {
  struct Case {
    const char* name;
    double pauseAt, resumeAt;  // 0: no pause
    double lastAlive, gone;
  };
  // Straight through, the particle is 980 ms old at the 990 tick and 1010 at the 1020 tick, the
  // first one past 1000. In the paused case it is 290 + 700 = 990 old at 1500 and 1020 at 1530.
  const Case cases[] = {
      {"straight through", 0, 0, 990, 1020},
      // Aged 290 at the 300 ms tick, paused until 800: 290 + (t - 800) > 1000 first at 1530.
      {"paused 300 to 800", 300, 800, 1500, 1530},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleManager::resetInstance();
    // The art library is given again after the reset, before this case's system makes its first
    // particle.
    registry.Skins.Library(&art);
    const double t0 = rt::clock::now();
    auto s = pointSystem(10, 1, {100, 100});
    s->Start();
    // Turns a time counted from the start of the case into a wait from now. The times must
    // therefore be passed in rising order.
    auto at = [&](double t) { wait(t0 + t - rt::clock::now()); };
    if (c.pauseAt > 0) {
      at(c.pauseAt);
      s->Pause();
      at(c.resumeAt);
      s->UnPause();
    }
    at(c.lastAlive);
    EXPECT_EQ(live(*s), 1u);
    at(c.gone);
    EXPECT_EQ(live(*s), 0u);
    EXPECT_EQ(root->numChildren(), cam->LayersCount);
  }
}

// One tick of motion: the drift term holds the particle back along its direction of motion
// (or pushes it on when negative); no velocity and no drift still moves it by (-1, -1).
TEST_F(ParticleSystems, ATickMovesByTheVelocityLessTheDriftAlongItsDirection) {
  struct Case {
    rt::Point velocity, drift, move;
  };
  // For velocity (2, 0) and drift (10, 10) the direction is (1, 0), so x moves by 2 - 10 = -8 and
  // y by 0 - 0. For (0, 2) with drift (-5, -5) the direction is (0, 1) and y moves by 2 + 5 = 7.
  const Case cases[] = {
      {{0, 0}, {0, 0}, {-1, -1}},   {{2, 0}, {10, 10}, {-8, 0}},  // runs backward
      {{3, 4}, {0, 0}, {2.4, 3.2}},                               // no drift counts as (1, 1) along (0.6, 0.8)
      {{0, 2}, {-5, -5}, {0, 7}},                                 // pushed on
      {{0, 0}, {2, 3}, {-2, -3}},                                 // no velocity: the direction counts as (1, 1)
  };
  for (const Case& c : cases) {
    SimpleParticle p;
    p.Life = 1000;
    p.StartAcceleration(c.drift);
    p.Velocity = c.velocity;
    p.Pos = {100, 100};
    p.UpdateLife();
    EXPECT_NEAR(p.Pos.x - 100, c.move.x, 1e-9) << c.velocity.x << "," << c.velocity.y;
    EXPECT_NEAR(p.Pos.y - 100, c.move.y, 1e-9) << c.velocity.x << "," << c.velocity.y;
    // The drift changes the step taken and leaves the stored velocity alone, so it doesn't build
    // up from tick to tick.
    EXPECT_EQ(p.Velocity, c.velocity);
  }
  // Gravity, unlike the drift, does accumulate: it is added to Velocity.y on each update, 0.5 +
  // 0.5 = 1.
  SimpleParticle falling;
  falling.Gravity = 0.5;
  falling.UpdateLife();
  falling.UpdateLife();
  EXPECT_DOUBLE_EQ(falling.Velocity.y, 1.0);
}

// Because the setter overwrites the end value too, a different EndAcceleration has to be assigned
// after the start drift, never before it.
TEST_F(ParticleSystems, SettingTheStartDriftSetsTheEndAndTheCurrentOneToo) {
  SimpleParticle p;
  p.StartAcceleration({-5, 3});
  EXPECT_EQ(p.EndAcceleration, rt::Point(-5, 3));
  EXPECT_EQ(p.myAcceleration, rt::Point(-5, 3));
  p.EndAcceleration = {0, 0};
  EXPECT_EQ(p.StartAcceleration(), rt::Point(-5, 3));
}

TEST_F(ParticleSystems, SizeOpacityAndTurnFollowTheLifeAndTheCameraPlacesIt) {
  SimpleParticle p;
  p.Life = 1000;
  p.SpawnSize = 1;
  p.MaxSize = 3;
  p.StartAlpha = 1;
  p.EndAlpha = 0;
  p.EndRotation = 90;
  p.Pos = {401, 301};  // the first tick's (-1, -1) brings it to (400, 300)
  cam->Pos = {100, -200};
  p.Cam = cam.get();
  // Half the life gives halfway values: size 1 + (3 - 1) * 0.5 = 2, opacity 0.5 and turn 45. The
  // camera position is then subtracted: 400 - 100 = 300 and 300 + 200 = 500.
  p.Age = 500;
  p.UpdateLife();
  EXPECT_DOUBLE_EQ(p.scaleX(), 2);
  EXPECT_DOUBLE_EQ(p.scaleY(), 2);
  EXPECT_DOUBLE_EQ(p.alpha(), 0.5);
  EXPECT_DOUBLE_EQ(p.rotation(), 45);
  EXPECT_DOUBLE_EQ(p.x(), 300);
  EXPECT_DOUBLE_EQ(p.y(), 500);

  // Zoomed about the screen centre, on a far layer.
  cam->Zoom = 2;
  // The layer distance divides the camera's offset before the zoom about (400, 300) is applied: x
  // = (400 - 50) * 2 - 400 = 300. The zoom also doubles the particle's own size of 2 to 4.
  p.ZDistance = 2;
  p.Pos = {401, 301};
  p.UpdateLife();
  EXPECT_DOUBLE_EQ(p.x(), (400 - 100 / 2.0) * 2 - 400);
  EXPECT_DOUBLE_EQ(p.y(), (300 + 200 / 2.0) * 2 - 300);
  EXPECT_DOUBLE_EQ(p.scaleX(), 4);

  // A Spin takes the place of the turn over the life: two ticks add 10 each, and EndRotation has
  // no say.
  SimpleParticle spinner;
  spinner.Spin = 10;
  spinner.EndRotation = 90;
  spinner.UpdateLife();
  spinner.UpdateLife();
  EXPECT_DOUBLE_EQ(spinner.rotation(), 20);
}

TEST_F(ParticleSystems, BirthValuesTakeTheirRandomFactorsOnlyWhenGiven) {
  auto t = dot();
  t->SpawnSize = 2;
  t->MaxSize = 3;
  t->StartAlpha = 0.8;
  t->EndAlpha = 0.4;
  t->EndRotation = 360;
  // A RotRand of 0 still adds 1 to the turn, which is why 361 is expected below. The sizes and
  // opacities come through unchanged.
  t->RotRand = 0;
  auto s = pointSystem(0, 1, {100, 100}, t);
  s->EmitterStrength = 20;
  s->Start();
  wait(1);
  ASSERT_EQ(live(*s), 20u);
  for (const auto& p : s->m_ActiveParts) {
    EXPECT_EQ(p->SpawnSize, 2);
    EXPECT_EQ(p->MaxSize, 3);
    EXPECT_EQ(p->StartAlpha, 0.8);
    EXPECT_EQ(p->EndAlpha, 0.4);
    EXPECT_EQ(p->EndRotation, 361);
  }

  // The size factors multiply and the turn is an addition: SpawnSize falls in 0 to 2 * 0.5 = 1,
  // MaxSize stays below 3 * 2 = 6, and EndRotation lies from 360 up to 370.
  t->SSRand = 0.5;
  t->ESRand = 2;
  t->RotRand = 10;
  auto r = pointSystem(0, 1, {100, 100}, t);
  r->EmitterStrength = 200;
  r->Start();
  wait(1);
  std::set<double> sizes;
  for (const auto& p : r->m_ActiveParts) {
    EXPECT_GE(p->SpawnSize, 0);
    EXPECT_LT(p->SpawnSize, 2 * 0.5);
    EXPECT_LT(p->MaxSize, 3 * 2);
    EXPECT_GE(p->EndRotation, 360);
    EXPECT_LT(p->EndRotation, 370);
    sizes.insert(p->SpawnSize);
  }
  EXPECT_GT(sizes.size(), 150u);  // each particle draws its own
}

// PosRand and VelocityMod are set to values that would show at once if a point system used them.
// Only the offset applies: (200 + 5, 150 - 7) = (205, 143).
TEST_F(ParticleSystems, APointSystemIgnoresScatterAndVelocityModAndBirthsAtThePointPlusOffset) {
  auto t = dot();
  t->PosRand = 50;
  t->VelocityMod = {3, 3};
  t->PosOffset = {5, -7};
  auto s = pointSystem(0, 1, {200, 150}, t);
  s->EmitterStrength = 10;
  s->Start();
  wait(1);
  for (const auto& p : s->m_ActiveParts) {
    EXPECT_EQ(p->Pos, rt::Point(205, 143));
    EXPECT_EQ(p->Velocity, rt::Point());
    EXPECT_EQ(p->ZDistance, 1);
  }
  EXPECT_EQ(s->Pos(), rt::Point(200, 150));
  // Writing x moves the attachment: the next batch comes out there.
  s->x(600);
  // The repeat count of 1 is used up by now, and a second Start gives a fresh batch. Its particles
  // are appended, so the last live one shows the new position.
  s->Start();
  wait(1);
  EXPECT_EQ(s->m_ActiveParts.back()->Pos, rt::Point(605, 143));

  t->PosOffset = {};
  // Noise does shift the birth place, by at most 5 on each axis. PosRand is still 50 here, so a
  // larger shift would mean the scatter had leaked in.
  t->Noise = true;
  auto n = pointSystem(0, 1, {200, 150}, t);
  n->EmitterStrength = 50;
  n->Start();
  wait(1);
  for (const auto& p : n->m_ActiveParts) {
    EXPECT_LE(std::abs(p->Pos.x - 200), 5 + 1e-9);
    EXPECT_LE(std::abs(p->Pos.y - 150), 5 + 1e-9);
  }
}

TEST_F(ParticleSystems, AnObjectSystemBirthsAroundTheObjectAgainstItsVelocityAtItsLayersDistance) {
  cam->AddLayer(LayerDescriptor{.name = "Far", .zDistance = 2});
  auto bird = add({300, 200}, "Far");
  bird->Velocity = {2, -1};
  auto t = dot();
  t->PosRand = 30;
  // Each component is negated and scaled: -(2 * 1) = -2 and -(-1 * 0.5) = 0.5.
  t->VelocityMod = {1, 0.5};
  auto s = make(0, 1);
  s->UpdateDetails(cam.get(), {t}, std::weak_ptr<GameObject>(bird));
  s->EmitterStrength = 100;
  s->Start();
  wait(1);
  ASSERT_EQ(live(*s), 100u);
  double spreadX = 0;
  for (const auto& p : s->m_ActiveParts) {
    EXPECT_LE(std::abs(p->Pos.x - 300), 30);
    EXPECT_LE(std::abs(p->Pos.y - 200), 30);
    EXPECT_EQ(p->Velocity, rt::Point(-2, 0.5));
    EXPECT_EQ(p->ZDistance, 2);
    EXPECT_EQ(p->Cam, cam.get());
    spreadX = std::max(spreadX, std::abs(p->Pos.x - 300));
  }
  // The bounds above would also hold if nothing were scattered. A spread past half of PosRand
  // among 100 particles shows that the scatter is applied.
  EXPECT_GT(spreadX, 15);
  // The next batch comes out where the object is now.
  bird->Pos = {500, 100};
  s->Start();
  wait(1);
  EXPECT_LE(std::abs(s->m_ActiveParts.back()->Pos.x - 500), 30);
}

// The object leaves mid-life: no crash, nothing more comes out, the live particles play out and
// the system finishes, and is dropped by the registry.
TEST_F(ParticleSystems, AnObjectRemovedMidLifeEndsItsSystemsParticles) {
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "object destroyed" : "object removed");
    auto bird = add({300, 200});
    auto s = make(30, 0);
    s->UpdateDetails(cam.get(), {dot(300)}, std::weak_ptr<GameObject>(bird));
    s->EmitterStrength = 3;
    s->Start();
    wait(95, 5);
    const std::size_t before = live(*s);
    // Batches of 3 at 30, 60 and 90 ms, all still within their life of 300 ms.
    EXPECT_EQ(before, 9u);
    bird->Remove();
    if (destroyed) {
      // The camera holds the object too, so dropping this pointer doesn't destroy it until the
      // frame below has run.
      bird.reset();
      frame();  // the camera lets go of what was removed
    }
    wait(60, 5);
    EXPECT_LE(live(*s), before);
    wait(400, 5);
    EXPECT_EQ(live(*s), 0u);
    // A repeat count of 0 has no end of its own, so the system must be stopped before an update
    // tick can mark it RemoveReady. The registry's 500 ms sweep then drops it.
    s->Stop();
    wait(30, 5);
    EXPECT_TRUE(s->RemoveReady);
    wait(500, 5);
    EXPECT_TRUE(std::find(registry.Systems().begin(), registry.Systems().end(), s) == registry.Systems().end());
  }
}

TEST_F(ParticleSystems, PausedSystemsNeitherEmitNorMoveAndHiddenOnesShowNothing) {
  auto s = pointSystem(50, 0, {100, 100}, dot(100000));
  s->Start();
  wait(60, 5);
  ASSERT_EQ(live(*s), 1u);
  s->Pause();
  const rt::Point pos = s->m_ActiveParts[0]->Pos;
  wait(500, 5);
  EXPECT_EQ(live(*s), 1u);
  EXPECT_EQ(s->m_ActiveParts[0]->Pos, pos);
  EXPECT_TRUE(s->m_emitter.running());  // the timers keep counting
  s->UnPause();
  // The emitter kept its rhythm through the pause, so its next tick falls at 600 ms and adds one
  // particle. Ticks that passed during the pause are not made up.
  wait(60, 5);
  EXPECT_EQ(live(*s), 2u);
  EXPECT_NE(s->m_ActiveParts[0]->Pos, pos);

  s->Hide();
  wait(200, 5);
  EXPECT_EQ(live(*s), 2u);  // a hidden system adds nothing
  for (const auto& p : s->m_ActiveParts) EXPECT_FALSE(p->visible());
  s->Show();
  for (const auto& p : s->m_ActiveParts) EXPECT_TRUE(p->visible());
}

// Born at 10 ms and placed by the update tick at 30 ms, which moves it by -1 to x = 99. Until then
// it has no screen position worth showing.
TEST_F(ParticleSystems, ANewParticleStaysInvisibleUntilItsFirstTickPlacesIt) {
  auto s = pointSystem(10, 1, {100, 100});
  s->Start();
  wait(10);
  ASSERT_EQ(live(*s), 1u);
  EXPECT_FALSE(s->m_ActiveParts[0]->visible());
  wait(20);
  EXPECT_TRUE(s->m_ActiveParts[0]->visible());
  EXPECT_EQ(s->m_ActiveParts[0]->x(), 99);
}

TEST_F(ParticleSystems, ATemplateWithoutSkinStopsTheEmitterTickWithItsMessage) {
  auto s = pointSystem(0, 1, {100, 100});
  s->EmitterStrength = 3;
  s->Start();
  wait(1);
  ASSERT_EQ(live(*s), 3u);
  // The skin is cleared after a good batch, so the unchanged count at the end shows that the
  // failing tick added nothing before it threw.
  s->m_particles[0]->SkinClass.clear();
  try {
    s->Emit();
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    // The text is compared character for character, so it must stay the same as the one thrown.
    EXPECT_STREQ(e.what(), "Null Source Ski was passeed. Check the par definition.");
  }
  EXPECT_EQ(live(*s), 3u);
}

TEST_F(ParticleSystems, SkinsShowTheArtsFramesAndShareTheirPixels) {
  auto t = dot();
  auto s = pointSystem(0, 1, {100, 100}, t);
  s->EmitterStrength = 2;
  // The label selects frame 3 of the art for the whole batch, while RandomizeAnimLabel below lets
  // each particle draw its own frame.
  s->AnimationLabel = "big";
  s->Start();
  wait(1);
  ASSERT_EQ(live(*s), 2u);
  SimpleParticle& a = *s->m_ActiveParts[0];
  SimpleParticle& b = *s->m_ActiveParts[1];
  ASSERT_EQ(a.numChildren(), 1u);
  EXPECT_EQ(a.getChildAt(0), a.Skin);
  EXPECT_EQ(a.Skin->currentFrame(), 3);
  // One drawing of the art for every particle that wears it.
  EXPECT_EQ(a.Skin->bitmapData(), b.Skin->bitmapData());
  EXPECT_EQ(registry.Skins.Count(), 1u);

  t->RandomizeAnimLabel = true;
  auto r = pointSystem(0, 1, {100, 100}, t);
  r->EmitterStrength = 60;
  r->Start();
  wait(1);
  std::set<int> frames;
  for (const auto& p : r->m_ActiveParts) frames.insert(p->Skin->currentFrame());
  EXPECT_EQ(frames, (std::set<int>{1, 2, 3}));
}

// A skin shows the smallest drawing at least as large as the particle on screen.
TEST_F(ParticleSystems, ASkinWearsTheDrawingThatSuitsTheParticlesSize) {
  ParticleSkin skin(registry.Skins.Get("Dot"));
  // Pairs of size on screen and expected drawing. A size of 0.6 is too large for 0.5 and takes 1.
  // Beyond the ends the nearest drawing serves: 3 takes 2, and 0 takes 0.25.
  const std::pair<double, double> fits[] = {{3, 2},     {2, 2},     {1.5, 2},    {1, 1},   {0.6, 1},
                                            {0.5, 0.5}, {0.3, 0.5}, {0.1, 0.25}, {0, 0.25}};
  for (const auto& [onScreen, drawing] : fits) {
    skin.Fit(onScreen);
    EXPECT_EQ(skin.shownScale(), drawing) << onScreen;
    // The inverse scale undoes the drawing's own size, so changing drawings doesn't change how
    // large the particle looks. The index below runs 0 to 3 for drawings 2, 1, 0.5 and 0.25.
    EXPECT_DOUBLE_EQ(skin.scaleX(), 1 / drawing);
    EXPECT_EQ(skin.bitmapData(),
              registry.Skins.Get("Dot")->sizes[std::size_t(std::log2(2 / drawing))].frames[0].pixels);
  }

  auto t = dot();
  t->SpawnSize = 0.3;
  t->MaxSize = 0.3;
  auto s = pointSystem(0, 1, {100, 100}, t);
  s->Start();
  wait(31);
  ASSERT_EQ(live(*s), 1u);
  EXPECT_EQ(s->m_ActiveParts[0]->Skin->shownScale(), 0.5);
  // The fit is redone on a tick, so a living particle follows the change: 0.3 * 2 = 0.6 now needs
  // the drawing of 1.
  registry.Skins.PixelScale = 2;  // the window shows the screen twice as large
  wait(30);
  EXPECT_EQ(s->m_ActiveParts[0]->Skin->shownScale(), 1);
}

TEST_F(ParticleSystems, TemplatesArePickedByPriority) {
  auto heavy = dot();
  auto never = dot();
  heavy->Priority = 1;
  never->Priority = 0;
  // A life of 5 marks particles of this template, and the wait of 1 ms is short enough that one
  // picked by mistake would still be in the list.
  never->Life = 5;
  auto s = make(0, 1);
  s->UpdateDetails(cam.get(), {heavy, never}, rt::Point{100, 100});
  s->EmitterStrength = 100;
  s->Start();
  wait(1);
  for (const auto& p : s->m_ActiveParts) EXPECT_EQ(p->Life, 1000);
  EXPECT_EQ(s->SourceIndex, 0);
}

TEST_F(ParticleSystems, ClearTakesEveryParticleOffAtOnceAndFinishesTheSystem) {
  auto s = pointSystem(20, 0, {100, 100}, dot(100000));
  s->EmitterStrength = 10;
  s->Start();
  wait(100, 5);
  ASSERT_GT(live(*s), 0u);
  s->Clear();
  EXPECT_EQ(live(*s), 0u);
  EXPECT_EQ(root->numChildren(), cam->LayersCount);
  EXPECT_TRUE(s->m_cleared);
  // Clear empties the list itself but leaves RemoveReady to the next update tick, at most 30 ms
  // later.
  wait(30, 5);
  EXPECT_TRUE(s->RemoveReady);
}

// With CleanUp set, the death of the last particle also stops the update timer and lets go of the
// attachment, with no call to Clear.
TEST_F(ParticleSystems, CleanUpRemovesTheSystemWithItsLastParticle) {
  auto s = pointSystem(0, 1, {100, 100}, dot(100));
  s->CleanUp = true;
  s->Start(true);
  wait(200, 5);
  EXPECT_EQ(live(*s), 0u);
  EXPECT_FALSE(s->updateTimer.running());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(s->m_Attach));
  EXPECT_TRUE(s->RemoveReady);
}

TEST_F(ParticleSystems, AParticleRemovedByOtherCodeLeavesTheLiveListAndTheOthersGoOn) {
  auto s = pointSystem(0, 1, {100, 100}, dot(300));
  s->EmitterStrength = 3;
  s->Start();
  wait(1);
  // This copy keeps the particle alive after it leaves the list, so the second Remove and the
  // checks below still have an object to work on.
  auto middle = s->m_ActiveParts[1];
  middle->Remove();
  middle->Remove();  // safe to repeat
  EXPECT_EQ(live(*s), 2u);
  EXPECT_EQ(middle->parent(), nullptr);
  EXPECT_EQ(middle->ParentSystem, nullptr);
  wait(60, 5);
  for (const auto& p : s->m_ActiveParts) EXPECT_TRUE(p->visible());
  wait(300, 5);
  EXPECT_EQ(live(*s), 0u);
}

}  // namespace
